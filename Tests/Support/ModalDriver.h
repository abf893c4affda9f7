#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "Quarn/System/Win32.h"

#include <dlgs.h>

namespace Quarn::Testing {

/// The texts of a menu's items: "-" for a separator, with "*" in front when ticked and in brackets when greyed.
inline std::vector<std::string> DescribeMenu(HMENU menu) {
    std::vector<std::string> items;
    for (int position = 0; position < GetMenuItemCount(menu); ++position) {
        char text[256] = {};
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = sizeof text;
        GetMenuItemInfoA(menu, position, TRUE, &info);

        const std::string item = std::string(info.fState & MFS_CHECKED ? "*" : "") + text;
        items.push_back(info.fType & MFT_SEPARATOR ? "-" : info.fState & MFS_DISABLED ? "(" + item + ")" : item);
    }
    return items;
}

/// The menu of a menu window that is shown, the outermost one as a rule; null when none is.
inline HMENU GetOpenMenu() {
    return reinterpret_cast<HMENU>(SendMessageA(FindWindowA("#32768", nullptr), MN_GETHMENU, 0, 0));
}

/// Plays the user of menus, message boxes and dialogs. Queue the answers in the order in which these will open, then
/// make the call that blocks. A menu or dialog that gets no answer is dismissed after a while and fails the test, as
/// does an answer that is never used. One driver at a time.
class CModalDriver {
public:
    struct CSeenDialog {
        std::string caption;
        std::string text;  ///< Of a message box; the file name shown at first in a file dialog.
    };

    CModalDriver() : m_timer(SetTimer(nullptr, 0, USER_TIMER_MINIMUM, OnTimer)) { s_current = this; }
    CModalDriver(const CModalDriver&) = delete;
    CModalDriver& operator=(const CModalDriver&) = delete;
    ~CModalDriver() {
        KillTimer(nullptr, m_timer);
        s_current = nullptr;
        EXPECT_TRUE(m_steps.empty()) << "a menu or dialog that the test expected did not open";
    }

    /// Chooses by position; further positions lead through submenus.
    void ChooseMenuItem(std::vector<int> path) {
        OnMenu([path](HWND window, HMENU menu) { PostKeysFor(path, window, menu); });
    }

    /// Chooses the item of the outermost menu that `DescribeMenu` gives that text.
    void ChooseMenuText(const std::string& text) {
        OnMenu([text](HWND window, HMENU menu) {
            const std::vector<std::string> items = DescribeMenu(menu);
            const auto item = std::ranges::find(items, text);
            if (item != items.end()) return PostKeysFor({static_cast<int>(item - items.begin())}, window, menu);
            ADD_FAILURE() << "the menu has no item \"" << text << '"';
            EndMenu();
        });
    }

    /// Acts while the menu is still up, and then closes it.
    void DismissMenu(std::function<void()> act = [] {}) {
        OnMenu([act](HWND, HMENU) {
            act();
            EndMenu();
        });
    }

    /// Presses a button, such as IDYES, of a message box.
    void AnswerMessageBox(int button = IDOK) { OnDialog(button, {}); }
    void ChooseFile(const std::string& path) { OnDialog(IDOK, path); }
    void CancelFileDialog() { OnDialog(IDCANCEL, {}); }

    /// Acts once a top-level window with this title is shown, as one in a modal loop of its own. The action may block
    /// on a further menu or dialog, for which the answers queued after it are used.
    void OnWindow(const std::string& title, std::function<void(HWND)> act) {
        m_steps.push_back({[title](HWND window) { return GetText(window) == title; }, std::move(act)});
    }

    /// What each answered menu and dialog showed, in order.
    std::vector<std::vector<std::string>> menus;
    std::vector<CSeenDialog> dialogs;

private:
    struct CStep {
        std::function<bool(HWND)> matches;
        std::function<void(HWND)> act;
    };

    static constexpr int kPatienceInTicks = 1000;
    static constexpr int kMessageTextId = 0xFFFF;

    static bool HasClass(HWND window, const std::string& name) {
        char actual[64] = {};
        GetClassNameA(window, actual, sizeof actual);
        return name == actual;
    }
    static bool IsMenuWindow(HWND window) { return HasClass(window, "#32768"); }
    static bool IsDialog(HWND window) { return HasClass(window, "#32770"); }
    static void PostKey(HWND window, int key) { PostMessageA(window, WM_KEYDOWN, key, 1); }

    /// The item that the keys move from: none in a menu that the mouse opened, the first in a submenu that a key did.
    static int GetHighlighted(HMENU menu) {
        for (int position = 0; position < GetMenuItemCount(menu); ++position) {
            if (GetMenuState(menu, position, MF_BYPOSITION) & MF_HILITE) return position;
        }
        return -1;
    }

    static void PostKeysFor(const std::vector<int>& path, HWND window, HMENU menu) {
        const int from = GetHighlighted(menu);
        if (from < 0) PostKey(window, VK_DOWN);
        for (const int position : path) {
            for (int passed = std::max(from, 0) + 1; passed <= position; ++passed) {
                if (DescribeMenu(menu).at(passed) != "-") PostKey(window, VK_DOWN);
            }
            menu = GetSubMenu(menu, position);
            PostKey(window, menu ? VK_RIGHT : VK_RETURN);
        }
    }

    static std::string GetText(HWND window) {
        std::string text(GetWindowTextLengthA(window), '\0');
        text.resize(GetWindowTextA(window, text.data(), static_cast<int>(text.size()) + 1));
        return text;
    }

    static std::vector<HWND> GetUsableWindows() {
        std::vector<HWND> windows;
        const WNDENUMPROC collect = [](HWND window, LPARAM list) CALLBACK -> BOOL {
            if (IsWindowVisible(window) && IsWindowEnabled(window)) {
                reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
            }
            return TRUE;
        };
        EnumThreadWindows(GetCurrentThreadId(), collect, reinterpret_cast<LPARAM>(&windows));
        return windows;
    }

    void OnMenu(std::function<void(HWND, HMENU)> act) {
        m_steps.push_back({IsMenuWindow, [this, act](HWND window) {
                               const auto menu = reinterpret_cast<HMENU>(SendMessageA(window, MN_GETHMENU, 0, 0));
                               menus.push_back(DescribeMenu(menu));
                               act(window, menu);
                           }});
    }

    void OnDialog(int button, const std::string& fileName) {
        m_steps.push_back({IsDialog, [this, button, fileName](HWND dialog) {
                               HWND field = GetDlgItem(dialog, cmb13);
                               if (!field) field = GetDlgItem(dialog, edt1);
                               if (!field) field = GetDlgItem(dialog, kMessageTextId);
                               dialogs.push_back({GetText(dialog), GetText(field)});
                               if (!fileName.empty()) SetWindowTextA(field, fileName.c_str());
                               PostMessageA(dialog, WM_COMMAND, button, 0);
                           }});
    }

    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
        if (s_current) s_current->Tick();
    }

    void Tick() {
        HWND blocking = nullptr;
        for (const HWND window : GetUsableWindows()) {
            // The window that was answered last may not have closed yet.
            if (window != m_answered && !m_steps.empty() && m_steps.front().matches(window)) return RunStep(window);
            if (IsMenuWindow(window) || IsDialog(window)) blocking = window;
        }

        m_idleTicks = blocking ? m_idleTicks + 1 : 0;
        if (m_idleTicks < kPatienceInTicks) return;
        ADD_FAILURE() << "no answer for the menu or dialog \"" << GetText(blocking)
                      << "\": " << GetText(GetDlgItem(blocking, kMessageTextId));
        m_idleTicks = 0;
        EndMenu();
        if (IsDialog(blocking)) EndDialog(blocking, IDCANCEL);
    }

    void RunStep(HWND window) {
        const CStep step = std::move(m_steps.front());
        m_steps.pop_front();
        m_answered = window;
        m_idleTicks = 0;
        step.act(window);
    }

    static inline CModalDriver* s_current = nullptr;
    UINT_PTR m_timer;
    std::deque<CStep> m_steps;
    HWND m_answered = nullptr;
    int m_idleTicks = 0;
};

}  // namespace Quarn::Testing
