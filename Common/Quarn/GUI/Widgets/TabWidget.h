#pragma once

#include <vector>

#include "Quarn/Core/CharString.h"
#include "Quarn/GUI/Widgets/StandardControl.h"

namespace Quarn::GUI::Widgets {

/// Tabs that show one page at a time. A page gets its window, inside the tab widget, when it is first shown.
class CTabWidget : public CStandardControl {
public:
    static constexpr int kNoSelection = -1;

    CTabWidget() : CStandardControl({200, 200}) {}

    bool Create(IWidget& parent) override;

    /// The page is borrowed until RemoveAllPages. The first one added to an existing control is selected.
    void AddPage(const char* caption, ICreatableWidget& page);
    /// Leaves the pages' windows, and the index that is remembered once the control is gone, as they are.
    void RemoveAllPages();

    /// Without a control, the index that was last selected.
    int GetSelection() const;
    /// Kept until the control exists. The control refuses an index beyond its last page; a negative one shows no page.
    void SetSelection(int index);

protected:
    void Dispatch(INativeEvent& event) override;

private:
    struct CPage {
        Core::CCharString caption;
        ICreatableWidget* widget;
    };

    void InsertTab(std::size_t index);
    ICreatableWidget* GetSelectedPage() const;
    void ShowSelectedPage();
    void HideSelectedPage();

    std::vector<CPage> m_pages;
    int m_selection = kNoSelection;
};

}  // namespace Quarn::GUI::Widgets
