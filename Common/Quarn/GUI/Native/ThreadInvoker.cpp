#include "Quarn/GUI/Native/ThreadInvoker.h"

#include <map>

#include "Quarn/Core/Ownership.h"
#include "Quarn/GUI/Native/Module.h"
#include "Quarn/GUI/Native/Win32Events.h"
#include "Quarn/GUI/Native/Win32Window.h"
#include "Quarn/System/AllocationGuard.h"
#include "Quarn/System/FloatingPointGuard.h"
#include "Quarn/System/ModuleFileName.h"
#include "Quarn/System/Win32.h"

namespace Quarn::GUI {

struct CInvokeRecord {
    CInvokeRecord(Core::ICommand* work, bool handOver) : command(work, handOver) {}

    Core::TOwnership<Core::ICommand> command;
    std::atomic<bool> ran = false;
};

namespace {

constexpr UINT kInvokeMessage = WM_APP + 1;
constexpr LPARAM kInvokeTag = 1234567;

WPARAM ToWParam(const std::shared_ptr<CInvokeRecord>& record) { return reinterpret_cast<WPARAM>(record.get()); }

LRESULT CALLBACK HiddenWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const System::CFloatingPointGuard floatingPoint;
    if (const void* const creator = Win32GetCreationParameter(message, lParam)) {
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creator));
    } else if (auto* invoker = reinterpret_cast<CWin32ThreadInvoker*>(GetWindowLongPtrA(window, GWLP_USERDATA))) {
        // The window also dies with its owner.
        if (message == WM_NCDESTROY)
            invoker->ForgetWindow();
        else
            invoker->RunPending(CWin32NativeEvent(window, message, wParam, lParam));
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

/// The records that were posted or sent and have not run. Commands are never deleted under the set's lock.
class CWin32ThreadInvokerBase::CPendingSet {
public:
    void Add(const std::shared_ptr<CInvokeRecord>& record) {
        const Core::CAutoLock lock(m_setLock);
        m_records.emplace(record.get(), record);
    }

    std::shared_ptr<CInvokeRecord> Take(const CInvokeRecord* record) {
        const Core::CAutoLock lock(m_setLock);
        auto node = m_records.extract(record);
        return node ? std::move(node.mapped()) : nullptr;
    }

    bool Run(const CInvokeRecord* wanted) {
        const Core::CAutoLock running(m_runLock);
        const auto record = Take(wanted);
        if (!record) return false;
        const bool ran =
            System::GuardAllocation("running a command on a window's thread", [&] { record->command->Execute(); });
        record->command.Reset();
        record->ran = ran;
        return true;
    }

    void Clear() {
        const Core::CAutoLock running(m_runLock);
        decltype(m_records) dropped;
        const Core::CAutoLock lock(m_setLock);
        dropped.swap(m_records);
    }

private:
    System::CCriticalSection m_runLock;  // always taken before m_setLock
    System::CCriticalSection m_setLock;
    std::map<const CInvokeRecord*, std::shared_ptr<CInvokeRecord>> m_records;
};

CWin32ThreadInvokerBase::CWin32ThreadInvokerBase() : m_pending(std::make_shared<CPendingSet>()) {}

CWin32ThreadInvokerBase::~CWin32ThreadInvokerBase() { FreePending(); }

bool CWin32ThreadInvokerBase::InvokeAndWait(Core::ICommand* command, bool handOver) {
    const auto record = std::make_shared<CInvokeRecord>(command, handOver);
    const HWND window = m_window;
    if (!command || !IsWindow(window)) return false;

    const auto pending = m_pending;
    pending->Add(record);
    SendMessageA(window, kInvokeMessage, ToWParam(record), kInvokeTag);
    // Still there if the window died first.
    pending->Take(record.get());
    return record->ran;
}

bool CWin32ThreadInvokerBase::InvokeAsync(Core::ICommand* command, bool handOver) {
    const auto record = std::make_shared<CInvokeRecord>(command, handOver);
    const HWND window = m_window;
    if (!command || !IsWindow(window)) return false;

    const auto pending = m_pending;
    pending->Add(record);
    if (PostMessageA(window, kInvokeMessage, ToWParam(record), kInvokeTag)) return true;
    pending->Take(record.get());
    return false;
}

bool CWin32ThreadInvokerBase::RunPending(const INativeEvent& event) {
    return event.GetMessage() == kInvokeMessage && event.GetLParam() == kInvokeTag &&
           RunPending(reinterpret_cast<const CInvokeRecord*>(event.GetWParam()));
}

bool CWin32ThreadInvokerBase::RunPending(const CInvokeRecord* record) {
    const auto pending = m_pending;
    return pending->Run(record);
}

void CWin32ThreadInvokerBase::FreePending() { m_pending->Clear(); }

void CWin32ThreadInvoker::ForgetWindow() {
    if (const HWND window = m_window.exchange(nullptr)) SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    FreePending();
}

void CWin32ThreadInvoker::CreateWindow(HWND owner) {
    const HWND previous = m_window;
    ForgetWindow();
    Win32DestroyWindow(previous);
    if (!owner) return;

    WNDCLASSA description{};
    description.lpfnWndProc = HiddenWindowProc;
    const std::string className =
        CWin32WindowClassManager::GetInstance().RegisterModuleClass("::_Quarn_GUI_ThreadInvokerWindow64_", description);
    const CScopedActivationContext context;
    m_window = CreateWindowExA(0, className.c_str(), "", WS_DISABLED, 0, 0, 0, 0, owner, nullptr,
                               System::GetThisModule(), this);
}

}  // namespace Quarn::GUI
