#pragma once

#include "Quarn/Core/CharString.h"
#include "Quarn/GUI/Widgets/StandardControl.h"

namespace Quarn::GUI::Widgets {

/// What push buttons and check boxes share: a caption, Enter acting as a click, and the parent showing behind them.
class CButtonControl : public CStandardControl {
public:
    /// Kept until the control exists.
    void SetCaption(const char* caption);

protected:
    using CStandardControl::CStandardControl;

    bool CreateButton(unsigned long style, IWidget& parent);
    void SendClick();
    virtual void OnClicked() = 0;

    void Dispatch(INativeEvent& event) override;

private:
    Core::CCharString m_caption;
};

/// A push button. It looks like the default button once it has had the focus.
class CButton : public CButtonControl, public virtual IButton {
public:
    CButton() : CButtonControl({75, 23}) {}

    bool Create(IWidget& parent) override;
    void SetDefault(bool isDefault) override;
    void Click() override { SendClick(); }

    Core::IEventProvider& GetClickedEvent() const { return m_clicked; }

protected:
    void OnClicked() override { m_clicked.Notify(); }
    void Dispatch(INativeEvent& event) override;

private:
    mutable Core::CEventProvider m_clicked;
};

class IButtonEventsHandler {
public:
    virtual void OnClick() = 0;
    virtual ~IButtonEventsHandler() = default;
};

/// A check box that toggles by itself. Its state lives in the control: unchecked while there is none.
class CCheckBoxBase : public CButtonControl {
public:
    CCheckBoxBase() : CButtonControl({13, 13}) {}

    /// Ends with Invalidate, where a subclass can bring the new control up to date.
    bool Create(IWidget& parent) override;

    /// Notifies nobody.
    void SetChecked(bool checked);
    bool IsChecked() const;
    void Click() { SendClick(); }
    /// The look of a push button that stays down. Kept until the control exists.
    void SetPushLike(bool pushLike);

    /// Fires after the handler has heard of a click.
    Core::IEventProvider& GetStateChangedEvent() const { return m_stateChanged; }
    virtual IButtonEventsHandler& GetEventsHandler() = 0;

protected:
    void OnClicked() override;

private:
    mutable Core::CEventProvider m_stateChanged;
    bool m_pushLike = false;
};

}  // namespace Quarn::GUI::Widgets
