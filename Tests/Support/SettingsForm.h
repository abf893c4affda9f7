#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "Tests/Support/Windows.h"
// After the rest of Windows.
#include <commctrl.h>

namespace Quarn::Testing {

/// One of the system's controls, worked as a user would.
struct CFormControl {
    HWND handle = nullptr;

    std::string GetText() const {
        char text[MAX_PATH] = {};
        GetWindowTextA(handle, text, sizeof text);
        return text;
    }
    bool IsEnabled() const { return IsWindowEnabled(handle); }
    bool IsChecked() const { return SendMessageA(handle, BM_GETCHECK, 0, 0) == BST_CHECKED; }

    void Click() const { SendMessageA(handle, BM_CLICK, 0, 0); }
    /// Replaces the text of an edit box and presses Enter.
    void Enter(const std::string& text) const {
        SendMessageA(handle, EM_SETSEL, 0, -1);
        TypeText(handle, text);
        PressKey(handle, VK_RETURN);
        TypeText(handle, "\r");
    }
    /// Picks an entry of a drop-down list.
    void Choose(const char* entry) const {
        const LRESULT index = SendMessageA(handle, CB_FINDSTRINGEXACT, -1, reinterpret_cast<LPARAM>(entry));
        SendMessageA(handle, CB_SETCURSEL, index, 0);
        SendMessageA(GetParent(handle), WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE), reinterpret_cast<LPARAM>(handle));
    }
};

/// The window of a settings dialog, seen from outside.
class CSettingsForm {
public:
    enum ETab { kGeneral, kMIDIInput, kMIDIOutput, kAutomation };
    // The controls in a line of a MIDI page.
    enum EMasterColumn { kAllChannels, kAllEnabled, kAllResponses };
    enum EColumn { kChannel, kNumber, kEnabled, kLearn, kResponse };

    using Line = std::vector<CFormControl>;

    explicit CSettingsForm(HWND dialog)
        : m_dialog(dialog), m_tabs(FindWindowExA(dialog, nullptr, WC_TABCONTROLA, nullptr)) {}

    std::vector<std::string> GetTabs() const {
        std::vector<std::string> captions;
        char text[64] = {};
        TCITEMA item{TCIF_TEXT, 0, 0, text, sizeof text, 0, 0};
        while (SendMessageA(m_tabs, TCM_GETITEMA, captions.size(), reinterpret_cast<LPARAM>(&item))) {
            captions.emplace_back(text);
        }
        return captions;
    }
    int GetSelectedTab() const { return static_cast<int>(SendMessageA(m_tabs, TCM_GETCURSEL, 0, 0)); }

    /// Selects the tab and returns its native controls, line by line and from left to right.
    std::vector<Line> ShowTab(ETab tab) const {
        SendMessageA(m_tabs, TCM_SETCURFOCUS, tab, 0);
        PumpMessages();
        std::vector<HWND> controls = GetChildWindows(GetPageContent());
        std::ranges::sort(controls, {}, [](HWND control) { return GetPlace(control).top; });

        std::vector<Line> lines;
        for (const HWND control : controls) {
            if (lines.empty() || GetPlace(control).top >= GetPlace(lines.back().front().handle).bottom) {
                lines.emplace_back();
            }
            lines.back().push_back({control});
        }
        for (Line& line : lines) {
            std::ranges::sort(line, {}, [](const CFormControl& control) { return GetPlace(control.handle).left; });
        }
        return lines;
    }

    /// The widget that holds the controls of the selected tab.
    HWND GetPageContent() const {
        for (const HWND page : GetChildWindows(m_tabs)) {
            if (IsWindowVisible(page)) return GetWindow(page, GW_CHILD);
        }
        return nullptr;
    }

    /// "Ok" or "Cancel".
    void Press(const char* caption) const { CFormControl{FindWindowExA(m_dialog, nullptr, nullptr, caption)}.Click(); }

    static RECT GetPlace(HWND window) {
        RECT place{};
        GetWindowRect(window, &place);
        return place;
    }

private:
    HWND m_dialog;
    HWND m_tabs;
};

}  // namespace Quarn::Testing
