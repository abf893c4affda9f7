#pragma once

#include <initializer_list>

#include "Quarn/DataModel/GUIWidgets/NativeWidgets.h"
#include "Quarn/DataModel/GUIWidgets/TextWidgets.h"
#include "Quarn/GUI/LightWidgets/LightWidgetAdapter.h"
#include "Quarn/GUI/Native/Window.h"

namespace Quarn::DataModel::GUIWidgets {

/// A tool window around an edit box, which does the writing. It holds a gesture for as long as it is open, and closes
/// on Enter, on Escape and when the focus leaves. Widgets open one through `CFineEditor`. [GUI thread]
///
/// A subclass calls `Destroy` in its destructor, while the edit box can still commit.
class CBaseFineEditDialog : public GUI::CWindow, public GUI::CWidgetEventsTarget {
public:
    using CWindow::Create;
    bool Create(HWND owner) override;
    void Destroy() override;
    GUI::IWidgetEventsTarget& GetEventsTarget() override { return *this; }

    bool OnOpen(const GUI::IWindowCreateEvent& event) override;
    void OnClose(const GUI::IEvent& event) override;

protected:
    explicit CBaseFineEditDialog(Core::ICapture& gesture);

    virtual const IConstObjectInfo& GetEditedInfo() const = 0;
    virtual GUI::Widgets::CTextEditBoxBase& GetEditBox() = 0;
    /// Creates the edit box and whatever stands beside it, and lays them out.
    virtual bool CreateWidgets(GUI::IWidget& content) = 0;

    /// Puts the widgets side by side and fits the window around them.
    static void LayOutRow(GUI::IWidget& content, std::initializer_list<GUI::IWidget*> widgets);

private:
    void ListenForTheEnd();
    void OnEnter();
    void OnFocusChanged();

    Core::ICapture& m_gesture;
    Core::CScopedListener m_editFocusListener;
    Core::CScopedListener m_enterListener;
    Core::CScopedListener m_focusListener;
};

/// Shows a parameter's plain number, with its unit beside it. The control must outlive the dialog.
class CGUISysParamFineEditDialog final : public CBaseFineEditDialog {
public:
    explicit CGUISysParamFineEditDialog(Controls::IParamControl& control);
    ~CGUISysParamFineEditDialog() override { Destroy(); }

private:
    const IConstObjectInfo& GetEditedInfo() const override { return m_control.GetParamInfo(); }
    GUI::Widgets::CTextEditBoxBase& GetEditBox() override { return m_editBox; }
    bool CreateWidgets(GUI::IWidget& content) override;
    void FollowControl();

    Controls::IParamControl& m_control;
    CGUISysParamTextEditBox m_editBox;
    CGUIParamTextWidget m_unitLabel;
    GUI::CLightWidgetAdapter m_labelHost{Core::TOwnership<GUI::ILightWidget>(m_unitLabel)};
    Core::CScopedListener m_paramListener;
};

/// Writes a string at every keystroke. The string must outlive the dialog.
class CGUISysStringFineEditDialog final : public CBaseFineEditDialog {
public:
    explicit CGUISysStringFineEditDialog(IString& string) : CBaseFineEditDialog(string), m_editBox(string) {}
    ~CGUISysStringFineEditDialog() override { Destroy(); }

private:
    const IConstObjectInfo& GetEditedInfo() const override { return m_editBox.GetHeld().GetInfo(); }
    GUI::Widgets::CTextEditBoxBase& GetEditBox() override { return m_editBox; }
    bool CreateWidgets(GUI::IWidget& content) override;

    CGUISysStringEditBox m_editBox;
};

}  // namespace Quarn::DataModel::GUIWidgets
