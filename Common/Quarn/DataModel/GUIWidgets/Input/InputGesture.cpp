/*
 * Brackets edits of a widget's controls between a capture and a release, and writes defaults for
 * as long as the widget exists and is enabled. A gesture marks the captures that are its own, so
 * that ending it leaves those of other holders alone.
 */
#include "Quarn/DataModel/GUIWidgets/Input/InputGesture.h"

#include <utility>

namespace Quarn::DataModel::GUIWidgets {

CInputGesture::CInputGesture(const GUI::CLightWidget& widget, const ControlList& controls)
    : m_widget(widget.WatchLifetime()) {
    for (Controls::IParamControl* control : controls) m_entries.push_back({control, false});
}

void CInputGesture::Begin() {
    for (CEntry& entry : m_entries) {
        if (entry.control->IsCaptured()) continue;
        entry.captured = true;
        entry.control->Capture();
    }
}

void CInputGesture::End() {
    // This copy lives on the stack: a release may destroy the gesture itself, and the loop must
    // then stop before it reads m_entries.
    const GUI::CLifetimeWatch widget = m_widget;
    for (std::size_t i = 0; widget.IsAlive() && i < m_entries.size(); ++i) {
        // The mark is cleared before the call, so a second End finds nothing to release.
        if (std::exchange(m_entries[i].captured, false)) m_entries[i].control->Release();
    }
}

void ResetControls(const GUI::CLightWidget& widget, const ControlList& controls) {
    const CEditPermit permit(widget);
    for (std::size_t i = 0; permit && i < controls.size(); ++i) controls[i]->ResetToDefault();
}

void ResetControlsInOneGesture(const GUI::CLightWidget& widget, const ControlList& controls) {
    CInputGesture gesture(widget, controls);
    gesture.Begin();
    ResetControls(widget, controls);
}

}  // namespace Quarn::DataModel::GUIWidgets
