#include "Quarn/GUI/Widgets/TabWidget.h"

#include "Quarn/System/Win32.h"

#include <commctrl.h>

namespace Quarn::GUI::Widgets {

bool CTabWidget::Create(IWidget& parent) {
    if (!CreateControl(0, WC_TABCONTROLA, nullptr, 0, parent)) return false;
    for (std::size_t index = 0; index < m_pages.size(); ++index) InsertTab(index);
    // The control selects its first tab by itself, and would keep that in place of an index that it refuses.
    Send(TCM_SETCURSEL, static_cast<WPARAM>(kNoSelection));
    SetSelection(m_selection);
    return true;
}

void CTabWidget::AddPage(const char* caption, ICreatableWidget& page) {
    m_pages.push_back({caption, &page});
    InsertTab(m_pages.size() - 1);
    if (GetSelectedPage() == &page) return ShowSelectedPage();
    page.SetVisible(false);
}

void CTabWidget::RemoveAllPages() {
    Send(TCM_DELETEALLITEMS);
    m_pages.clear();
}

int CTabWidget::GetSelection() const { return IsCreated() ? static_cast<int>(Send(TCM_GETCURSEL)) : m_selection; }

void CTabWidget::SetSelection(int index) {
    HideSelectedPage();
    m_selection = index;
    Send(TCM_SETCURSEL, static_cast<WPARAM>(index));
    ShowSelectedPage();
}

void CTabWidget::Dispatch(INativeEvent& event) {
    if (event.GetMessage() == kReflectedMessageBase + WM_NOTIFY) {
        const UINT code = reinterpret_cast<const NMHDR*>(event.GetLParam())->code;
        if (code == TCN_SELCHANGING) return HideSelectedPage();
        if (code == TCN_SELCHANGE) return ShowSelectedPage();
    }
    CStandardControl::Dispatch(event);
}

void CTabWidget::InsertTab(std::size_t index) {
    TCITEMA item{};
    item.mask = TCIF_TEXT | TCIF_IMAGE;
    item.pszText = const_cast<char*>(m_pages[index].caption.GetString());
    item.iImage = -1;
    SendPointer(TCM_INSERTITEMA, index, &item);
}

ICreatableWidget* CTabWidget::GetSelectedPage() const {
    const auto index = static_cast<std::size_t>(GetSelection());
    return index < m_pages.size() ? m_pages[index].widget : nullptr;
}

void CTabWidget::ShowSelectedPage() {
    m_selection = GetSelection();
    ICreatableWidget* const page = GetSelectedPage();
    if (!page) return;
    if (IsCreated() && !page->IsCreated()) page->Create(*this);
    page->SetVisible(true);
}

void CTabWidget::HideSelectedPage() {
    if (ICreatableWidget* const page = GetSelectedPage()) page->SetVisible(false);
}

}  // namespace Quarn::GUI::Widgets
