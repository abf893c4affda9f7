#include "Tools/Bench/Benchmark.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "Quarn/System/Win32.h"

namespace Bench {

namespace {

/// What a process of its own is started with, before the name of the benchmark that it runs.
constexpr std::string_view kOwnProcessSwitch = "--own-process";

struct SOwnProcess {
    const char* name;
    const char* alone;
    void (*run)();
};

std::vector<SOwnProcess>& GetOwnProcessBenchmarks() {
    static std::vector<SOwnProcess> benchmarks;
    return benchmarks;
}

const std::chrono::steady_clock::time_point& GetRunStart() {
    static const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    return start;
}

// Before any benchmark is added, so before any runs.
const std::chrono::steady_clock::time_point& kRunStart = GetRunStart();

/// Makes the handle one that a child process inherits, and returns it.
HANDLE Inheritable(HANDLE handle) {
    if (handle && handle != INVALID_HANDLE_VALUE)
        SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    return handle;
}

/// Runs this program again for the benchmark of that name, writing where this one writes, and waits for it. Returns
/// its exit code.
int RunInOwnProcess(const char* name) {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string commandLine = "\"" + std::string(path) + "\" " + std::string(kOwnProcessSwitch) + " " + name;
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = Inheritable(GetStdHandle(STD_INPUT_HANDLE));
    startup.hStdOutput = Inheritable(GetStdHandle(STD_OUTPUT_HANDLE));
    startup.hStdError = Inheritable(GetStdHandle(STD_ERROR_HANDLE));
    PROCESS_INFORMATION process{};
    // What this process printed comes first.
    std::fflush(stdout);
    std::fflush(stderr);
    if (!CreateProcessA(path, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
        std::fprintf(stderr, "could not start the benchmark %s (error %lu)\n", name, GetLastError());
        return 1;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 1;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(exitCode);
}

int RunOwnProcessBenchmark(std::string_view name) {
    for (const SOwnProcess& benchmark : GetOwnProcessBenchmarks()) {
        if (name == benchmark.name) {
            benchmark.run();
            return 0;
        }
    }
    std::fprintf(stderr, "there is no benchmark %.*s\n", static_cast<int>(name.size()), name.data());
    return 1;
}

}  // namespace

CBenchmark::CBenchmark(const char* name, const char* alone, void (*run)()) {
    GetOwnProcessBenchmarks().push_back({name, alone, run});
}

double MeasureSeconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double GetThreadSeconds() {
    FILETIME created{}, ended{}, kernel{}, user{};
    if (!GetThreadTimes(GetCurrentThread(), &created, &ended, &kernel, &user)) return 0;
    const auto seconds = [](const FILETIME& time) {
        return static_cast<double>(std::uint64_t{time.dwHighDateTime} << 32 | time.dwLowDateTime) * 1e-7;
    };
    return seconds(kernel) + seconds(user);
}

double GetRunSeconds() { return std::chrono::duration<double>(std::chrono::steady_clock::now() - kRunStart).count(); }

SComparison CompareSpeed(const std::function<void()>& first, const std::function<void()>& second, int rounds) {
    SComparison best{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    for (int round = 0; round < rounds; ++round) {
        best.firstSeconds = std::min(best.firstSeconds, MeasureSeconds(first));
        best.secondSeconds = std::min(best.secondSeconds, MeasureSeconds(second));
    }
    return best;
}

void Report(const char* name, double value) { std::printf("%s %.2f\n", name, value); }

}  // namespace Bench

int main(int argc, char** argv) {
    using namespace Bench;
    if (argc == 3 && argv[1] == kOwnProcessSwitch) return RunOwnProcessBenchmark(argv[2]);

    const auto isAlone = [](const SOwnProcess& benchmark) { return std::getenv(benchmark.alone) != nullptr; };
    const bool isAnyAlone = std::ranges::any_of(GetOwnProcessBenchmarks(), isAlone);
    int result = 0;
    for (const SOwnProcess& benchmark : GetOwnProcessBenchmarks()) {
        if (!isAnyAlone || isAlone(benchmark)) result = std::max(result, RunInOwnProcess(benchmark.name));
    }
    return result;
}
