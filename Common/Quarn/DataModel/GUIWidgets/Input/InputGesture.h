#pragma once

#include <vector>

#include "Quarn/DataModel/Controls/ParamControl.h"
#include "Quarn/GUI/LightWidgets/LightWidget.h"

// How input handlers edit their widget's controls. Any write may delete the widget together with its handlers, as when
// the parameter is the count of the collection that the widget belongs to. [GUI thread]

namespace Quarn::DataModel::GUIWidgets {

/// Controls that belong to one widget.
using ControlList = std::vector<Controls::IParamControl*>;

/// The part that one button, key or wheel plays in the gesture of some controls. Gestures do not nest, so it releases
/// only what it captured itself: a wheel step does not end a drag, nor a late key-up the gesture of a dialog.
class CInputGesture {
public:
    CInputGesture(const GUI::CLightWidget& widget, const ControlList& controls);
    CInputGesture(const CInputGesture&) = delete;
    CInputGesture& operator=(const CInputGesture&) = delete;
    /// Ends the gesture, unless the widget is gone already.
    ~CInputGesture() { End(); }

    /// Captures the controls that are not captured. Call it before each write: another holder may have let go.
    void Begin();
    void End();

private:
    struct CEntry {
        Controls::IParamControl* control;
        bool captured;
    };

    GUI::CLifetimeWatch m_widget;
    std::vector<CEntry> m_entries;
};

/// True while a widget exists and is enabled. Keep one on the stack, and ask it before each write.
class CEditPermit {
public:
    explicit CEditPermit(const GUI::CLightWidget& widget) : m_widget(widget), m_watch(widget.WatchLifetime()) {}

    explicit operator bool() const { return m_watch.IsAlive() && m_widget.IsEnabled(); }

private:
    const GUI::CLightWidget& m_widget;
    GUI::CLifetimeWatch m_watch;
};

/// Writes the defaults, unless the widget is disabled. Opens no gesture.
void ResetControls(const GUI::CLightWidget& widget, const ControlList& controls);
void ResetControlsInOneGesture(const GUI::CLightWidget& widget, const ControlList& controls);

/// Shift asks for fine edits.
template <class Event>
void FollowFineModifier(const ControlList& controls, const Event& event) {
    const bool fine = event.IsModifierDown(GUI::EModifier::Shift);
    for (Controls::IParamControl* control : controls) control->SetFineMode(fine);
}

/// Alt turns a click into a reset.
inline bool IsResetClick(const GUI::IMouseEvent& event) { return event.IsModifierDown(GUI::EModifier::Alt); }
/// "d" for default, in either case.
inline bool IsResetKey(const GUI::IKeyEvent& event) {
    return event.GetCharacter() == 'd' || event.GetCharacter() == 'D';
}
/// The arrows, Page Up and Page Down.
constexpr bool IsNavigationKey(GUI::EKeyCode key) { return key >= GUI::EKeyCode::Up && key <= GUI::EKeyCode::PageDown; }

}  // namespace Quarn::DataModel::GUIWidgets
