#pragma once

#include "Quarn/GUI/Widgets/StandardControl.h"

namespace Quarn::GUI::Widgets {

/// Hears what the user does in a drop-down list. The system reports an accepted choice before the change itself.
class IDropDownListEventsHandler {
public:
    virtual void OnSelectionAccepted() = 0;
    virtual void OnSelectionChanged(int index) = 0;
    virtual void OnSelectionCancelled() = 0;
    virtual ~IDropDownListEventsHandler() = default;
};

/// A list to pick one text from. The items live in the control: add them after creating it.
class CDropDownListWidgetBase : public CStandardControl {
public:
    bool Create(IWidget& parent) override;

    int GetCount() const;
    /// -1 when nothing is selected; 0 while there is no control.
    int GetSelection() const;
    /// Does not reach the handler.
    void SetSelection(int index);
    void AddItem(const char* text);
    /// Makes room for that much text ahead of AddItem.
    void Reserve(int bytes);

    virtual IDropDownListEventsHandler& GetEventsHandler() = 0;

protected:
    void Dispatch(INativeEvent& event) override;
};

}  // namespace Quarn::GUI::Widgets
