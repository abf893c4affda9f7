#pragma once

#include "Quarn/DataModel/GUIWidgets/FineEditor.h"
#include "Quarn/DataModel/GUIWidgets/Input/InputAxes.h"
#include "Quarn/DataModel/GUIWidgets/SkinnedWidget.h"

namespace Quarn::DataModel::GUIWidgets {

/// A drag moves X and Y relative to where it started, and the wheel steps Z; Shift makes both fine. The right button
/// and Alt with the left one reset every axis, and a double click opens the fine-edit dialog. It is a member of the
/// widget, after the axes. [GUI thread]
class CBaseDragMouseControl : public GUI::CMouseTarget {
public:
    void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
    void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
    void OnLeftDoubleClick(const GUI::IMouseEvent& event) override;
    void OnRightButtonDown(const GUI::IMouseEvent& event) override;
    void OnRightButtonUp(const GUI::IMouseEvent&) override { m_resetGesture.End(); }
    void OnMouseDrag(const GUI::IMouseEvent& event) override;
    void OnMouseWheel(const GUI::IMouseWheelEvent& event) override;

protected:
    CBaseDragMouseControl(const GUI::CLightWidget& widget, const CInputAxes& axes);

    virtual bool IsDragged(CInputAxes::EAxis) const { return true; }
    virtual void ShowDragging(bool) {}
    /// Opens the gesture of the drag ahead of the press.
    void BeginDragGesture() { m_dragGesture.Begin(); }

private:
    /// Where the pointer and the parameters were when the drag took its present speed.
    struct CAnchor {
        Core::C2DPoint point;
        float x = 0;
        float y = 0;
        bool fine = false;
    };

    ControlList GetDragControls() const;
    bool IsFineMode() const;
    void AnchorAt(const Core::C2DPoint& point);
    void DragAxis(CInputAxes::EAxis axis, float start, int pixels) const;

    const GUI::CLightWidget& m_widget;
    const CInputAxes& m_axes;
    bool m_dragging = false;
    CAnchor m_anchor;
    Core::C2DPoint m_lastPoint;
    CInputGesture m_dragGesture{m_widget, GetDragControls()};
    CInputGesture m_resetGesture{m_widget, m_axes.GetControls()};
    CFineEditor m_editor{m_widget};
};

class CScratchPadMouseControl final : public CBaseDragMouseControl {
public:
    CScratchPadMouseControl(const GUI::CLightWidget& widget, const CInputAxes& axes)
        : CBaseDragMouseControl(widget, axes) {}
};

/// Follows the pointer in one direction only, at first up and down, and shows the widget pushed meanwhile.
class CParamKnobMouseControl : public CBaseDragMouseControl {
public:
    template <class Look>
    CParamKnobMouseControl(TParamWidget<Look>& widget, const CInputAxes& axes)
        : CBaseDragMouseControl(widget, axes), m_state(widget.GetPushableState()) {}

    void SetHorizontal(bool horizontal) { m_draggedAxis = horizontal ? CInputAxes::kX : CInputAxes::kY; }

private:
    bool IsDragged(CInputAxes::EAxis axis) const override { return axis == m_draggedAxis; }
    void ShowDragging(bool dragging) override { m_state.SetPushed(dragging); }

    CPushableWidgetState& m_state;
    CInputAxes::EAxis m_draggedAxis = CInputAxes::kY;
};

}  // namespace Quarn::DataModel::GUIWidgets
