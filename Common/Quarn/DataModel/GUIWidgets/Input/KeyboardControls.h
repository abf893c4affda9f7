#pragma once

#include "Quarn/DataModel/GUIWidgets/FineEditor.h"
#include "Quarn/DataModel/GUIWidgets/Input/InputAxes.h"

namespace Quarn::DataModel::GUIWidgets {

/// The arrows step X and Y and the page keys Y, in a gesture that lasts while the key is held. "+" and "-" step Z, "d"
/// resets every axis and "e" opens the fine-edit dialog. It is a member of the widget, after the axes. [GUI thread]
class CBaseStepKeyboardControl : public GUI::CKeyboardTarget {
public:
    bool WantsKey(const GUI::IKeyEvent& event) override;
    void OnKeyDown(const GUI::IKeyEvent& event) override;
    void OnKeyUp(const GUI::IKeyEvent& event) override;
    void OnKillFocus(const GUI::IEvent& event) override;

protected:
    CBaseStepKeyboardControl(const GUI::CLightWidget& widget, const CInputAxes& axes);

    /// Where the dialog opens, in a widget of that size.
    virtual Core::C2DPoint GetDialogPoint(const Core::C2DSize& size) const = 0;

private:
    void OnCharacter(const GUI::IKeyEvent& event);
    void StepBy(CInputAxes::EAxis axis, float steps);
    void PageBy(CInputAxes::EAxis axis, float pages);
    /// Up is towards the parameter's maximum, whichever way the widget shows it.
    void StepValueBy(int steps) const;
    void OpenDialog();
    void EndGestures();

    const GUI::CLightWidget& m_widget;
    const CInputAxes& m_axes;
    CInputGesture m_xGesture{m_widget, {&m_axes.GetControl(CInputAxes::kX)}};
    CInputGesture m_yGesture{m_widget, {&m_axes.GetControl(CInputAxes::kY)}};
    CFineEditor m_editor{m_widget};
};

class CParamKnobKeyboardControl final : public CBaseStepKeyboardControl {
public:
    CParamKnobKeyboardControl(const GUI::CLightWidget& widget, const CInputAxes& axes)
        : CBaseStepKeyboardControl(widget, axes) {}

    /// Takes Shift too, so that fine mode follows it.
    bool WantsKey(const GUI::IKeyEvent& event) override {
        return event.GetKey() == GUI::EKeyCode::Shift || CBaseStepKeyboardControl::WantsKey(event);
    }

private:
    Core::C2DPoint GetDialogPoint(const Core::C2DSize&) const override { return {}; }
};

class CScratchPadKeyboardControl final : public CBaseStepKeyboardControl {
public:
    CScratchPadKeyboardControl(const GUI::CLightWidget& widget, const CInputAxes& axes)
        : CBaseStepKeyboardControl(widget, axes) {}

private:
    Core::C2DPoint GetDialogPoint(const Core::C2DSize& size) const override {
        return {size.width / 2, size.height / 2};
    }
};

}  // namespace Quarn::DataModel::GUIWidgets
