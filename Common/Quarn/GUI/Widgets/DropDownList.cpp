/*
 * Wraps the system's "ComboBox" in its pick-only style: calls become CB_ messages to the control,
 * and its CBN_ notifications come back through Dispatch to the handler.
 */
#include "Quarn/GUI/Widgets/DropDownList.h"

#include "Quarn/System/Win32.h"

namespace Quarn::GUI::Widgets {

bool CDropDownListWidgetBase::Create(IWidget& parent) {
    return CreateControl(WS_EX_CLIENTEDGE, "ComboBox", nullptr, WS_VSCROLL | CBS_DROPDOWNLIST, parent);
}

int CDropDownListWidgetBase::GetCount() const { return static_cast<int>(Send(CB_GETCOUNT)); }

int CDropDownListWidgetBase::GetSelection() const { return static_cast<int>(Send(CB_GETCURSEL)); }

void CDropDownListWidgetBase::SetSelection(int index) { Send(CB_SETCURSEL, static_cast<WPARAM>(index)); }

void CDropDownListWidgetBase::AddItem(const char* text) { SendPointer(CB_ADDSTRING, 0, text ? text : ""); }

void CDropDownListWidgetBase::Reserve(int bytes) {
    // Only sizes the storage set aside in advance; the control still takes more items than this.
    constexpr int kExpectedItems = 13;
    Send(CB_INITSTORAGE, kExpectedItems, bytes);
}

void CDropDownListWidgetBase::Dispatch(INativeEvent& event) {
    const auto code = GetCommandCode(event);
    // The control already has the new selection here, so GetSelection returns the chosen index. A
    // message that is no command has no code and matches none of these.
    if (code == CBN_SELCHANGE) return GetEventsHandler().OnSelectionChanged(GetSelection());
    if (code == CBN_SELENDOK) return GetEventsHandler().OnSelectionAccepted();
    if (code == CBN_SELENDCANCEL) return GetEventsHandler().OnSelectionCancelled();
    CStandardControl::Dispatch(event);
}

}  // namespace Quarn::GUI::Widgets
