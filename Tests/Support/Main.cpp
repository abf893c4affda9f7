#include <gtest/gtest.h>

#include <cstdio>

#include "Quarn/System/Win32.h"
#include "Tests/Support/Heap.h"

namespace {

const char* CurrentSuite() {
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    return test ? test->test_suite_name() : "(no test)";
}

const char* CurrentTest() {
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    return test ? test->name() : "";
}

/// Prints the faulting address and the callers, for `addr2line -Cfe <program>`, and ends the run.
LONG WINAPI ReportCrash(EXCEPTION_POINTERS* crash) {
    std::printf("CRASH %08lx at %p in %s.%s; stack:", crash->ExceptionRecord->ExceptionCode,
                crash->ExceptionRecord->ExceptionAddress, CurrentSuite(), CurrentTest());
    void* frames[32];
    const int count = CaptureStackBackTrace(0, std::size(frames), frames, nullptr);
    for (int i = 0; i < count; ++i) std::printf(" %p", frames[i]);
    std::puts("");
    TerminateProcess(GetCurrentProcess(), 3);
    return EXCEPTION_EXECUTE_HANDLER;
}

/// Gives each test a fresh share of guarded heap blocks, and ends the run with the name of a test that hangs.
class CTestSupervisor : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo&) override {
        Quarn::Testing::RenewGuardedBlocks();
        CreateTimerQueueTimer(&m_timer, nullptr, ReportHang, nullptr, kTimeLimitMs, 0, WT_EXECUTEINTIMERTHREAD);
    }

    void OnTestEnd(const testing::TestInfo&) override { DeleteTimerQueueTimer(nullptr, m_timer, INVALID_HANDLE_VALUE); }

private:
    // The 32-bit programs run emulated.
    static constexpr DWORD kTimeLimitMs = sizeof(void*) == 4 ? 240'000 : 120'000;

    static void CALLBACK ReportHang(void*, BOOLEAN) {
        std::printf("HANG in %s.%s\n", CurrentSuite(), CurrentTest());
        TerminateProcess(GetCurrentProcess(), 4);
    }

    HANDLE m_timer = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    SetUnhandledExceptionFilter(ReportCrash);
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new CTestSupervisor);
    return RUN_ALL_TESTS();
}
