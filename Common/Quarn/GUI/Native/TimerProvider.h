#pragma once

#include <cstdint>
#include <unordered_map>

#include "Quarn/GUI/Types.h"
#include "Quarn/System/TimerProvider.h"

namespace Quarn::GUI {

/// The system's timer calls, with the command's address as the timer's id. Nothing happens without a window.
void Win32StartTimer(HWND window, const Core::ICommand* command, int milliseconds);
void Win32StopTimer(HWND window, const Core::ICommand* command);

/// Timers on the window that `Owner::GetHandle` gives. They stay registered while there is no window, and run again
/// with the next. [the window's thread]
template <class Owner>
class TGUIWin32TimerProvider final : public System::ITimerProvider {
public:
    explicit TGUIWin32TimerProvider(const Owner& owner) : m_owner(owner) {}

    /// Adding a command again changes its running timer; a later window goes back to the first period.
    void AddTimer(int milliseconds, Core::ICommand* command) override {
        if (!command) return;
        Win32StartTimer(m_owner.GetHandle(), command, milliseconds);
        m_periods.emplace(command, milliseconds);
    }

    void RemoveTimer(Core::ICommand*& command, bool destroy) override {
        if (m_periods.erase(command)) Win32StopTimer(m_owner.GetHandle(), command);
        Core::DestroyIf(destroy, command);
    }

    /// For a window that has just been created.
    void StartTimers() const {
        for (const auto& [command, period] : m_periods) Win32StartTimer(m_owner.GetHandle(), command, period);
    }

    /// False when the id is not one of ours.
    bool OnTimer(std::uintptr_t id) {
        auto* const command = reinterpret_cast<Core::ICommand*>(id);
        if (!m_periods.contains(command)) return false;
        command->Execute();
        return true;
    }

private:
    const Owner& m_owner;
    std::unordered_map<Core::ICommand*, int> m_periods;
};

}  // namespace Quarn::GUI
