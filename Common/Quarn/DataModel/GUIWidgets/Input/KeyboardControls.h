#pragma once

#include <optional>

#include "Quarn/DataModel/GUIWidgets/FineEditor.h"
#include "Quarn/DataModel/GUIWidgets/Input/InputAxes.h"

namespace Quarn::DataModel::GUIWidgets {

/// The arrows step X and Y and the page keys Y, in a gesture that lasts until the key that began it comes up; Shift
/// changes the step on the way, but not the gesture. "+" and "-" step Z, "d" resets every axis and "e" opens the
/// fine-edit dialog. It is a member of the widget, after the axes. [GUI thread]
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
    /// The first key to step an axis holds its gesture.
    void StepBy(CInputAxes::EAxis axis, float steps, GUI::EKeyCode key);
    void PageBy(CInputAxes::EAxis axis, float pages, GUI::EKeyCode key);
    /// Up is towards the parameter's maximum, whichever way the widget shows it.
    void StepValueBy(int steps) const;
    void OpenDialog();
    void EndGestures();

    /// The gesture of one axis, and the key that began it.
    struct CKeyGesture {
        CInputGesture gesture;
        std::optional<GUI::EKeyCode> key;
    };

    CKeyGesture& GetKeyGesture(CInputAxes::EAxis axis) { return axis == CInputAxes::kX ? m_xGesture : m_yGesture; }

    const GUI::CLightWidget& m_widget;
    const CInputAxes& m_axes;
    CKeyGesture m_xGesture{{m_widget, {&m_axes.GetControl(CInputAxes::kX)}}, {}};
    CKeyGesture m_yGesture{{m_widget, {&m_axes.GetControl(CInputAxes::kY)}}, {}};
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
