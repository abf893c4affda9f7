#pragma once

#include <atomic>
#include <memory>

#include "Quarn/GUI/Events.h"
#include "Quarn/System/ThreadInvoker.h"

namespace Quarn::GUI {

struct CInvokeRecord;

/// Runs commands on a window's thread by way of a window message. A command may destroy the window, or delete the
/// invoker. [any thread]
class CWin32ThreadInvokerBase : public System::IThreadInvoker {
public:
    CWin32ThreadInvokerBase(const CWin32ThreadInvokerBase&) = delete;
    CWin32ThreadInvokerBase& operator=(const CWin32ThreadInvokerBase&) = delete;
    ~CWin32ThreadInvokerBase() override;

    /// True only when the command ran. The window's thread must not be waiting for the caller.
    bool InvokeAndWait(Core::ICommand* command, bool handOver) override;
    bool InvokeAsync(Core::ICommand* command, bool handOver) override;

    /// Runs the command that the message announces. False for every other message. [the window's thread]
    bool RunPending(const INativeEvent& event);
    /// False for a record that is not waiting here, which is then not even read. [the window's thread]
    bool RunPending(const CInvokeRecord* record);
    /// Drops the commands that are still waiting.
    void FreePending();

protected:
    CWin32ThreadInvokerBase();

    std::atomic<HWND> m_window = nullptr;

private:
    class CPendingSet;

    std::shared_ptr<CPendingSet> m_pending;  // shared with the calls in progress, which may outlast us
};

/// Uses the window of its owner, who passes it the window's messages.
class CWin32WindowThreadInvoker final : public CWin32ThreadInvokerBase {
public:
    void SetWindow(HWND window) { m_window = window; }
};

/// Brings a hidden window of its own, on the thread that calls the constructor or CreateWindow.
class CWin32ThreadInvoker final : public CWin32ThreadInvokerBase {
public:
    explicit CWin32ThreadInvoker(HWND owner) { CreateWindow(owner); }
    ~CWin32ThreadInvoker() override { CreateWindow(nullptr); }

    /// Replaces the hidden window by one that `owner` owns; by none for a null owner.
    void CreateWindow(HWND owner);
    /// Lets go of the hidden window without destroying it, and drops the waiting commands.
    void ForgetWindow();
};

}  // namespace Quarn::GUI
