/*
 * Passes reads and writes straight to a target through stored functions, while three listeners
 * bring the target's events back as the wrapper's own. Whether a listener is connected also
 * decides who announces a write or gesture, so that it is not announced twice.
 */
#include "Quarn/DataModel/CaptureValueWrapper.h"

namespace Quarn::DataModel {

template <class Base>
TConstCaptureValueWrapper<Base>::TConstCaptureValueWrapper(const Info& description, Getter getter,
                                                           const CTargetEvents& events)
    : m_getter(std::move(getter)) {
    this->EditInfo().CopyFrom(description);
    // The listeners hold this, so the wrapper has to stay at its address. One whose event is null
    // stays unconnected.
    if (events.capture) m_captureListener = {*events.capture, [this] { OnTargetCaptured(); }};
    if (events.release) m_releaseListener = {*events.release, [this] { OnTargetReleased(); }};
    if (events.valueChanged) m_valueListener = {*events.valueChanged, [this] { OnTargetValueChanged(); }};
}

template <class Base>
TConstCaptureValueWrapper<Base>::~TConstCaptureValueWrapper() = default;

template <class Base>
auto TConstCaptureValueWrapper<Base>::GetValue() const -> Value {
    return m_hasTarget ? m_getter() : this->GetInfo().GetDefault();
}

template <class Base>
void TConstCaptureValueWrapper<Base>::Disconnect() {
    // Listeners go first, so that no target event can set the captured flag again after it is
    // cleared below.
    DisconnectTargetEvents();
    m_hasTarget = false;
    this->StoreCaptured(false);
}

template <class Base>
void TConstCaptureValueWrapper<Base>::OnTargetCaptured() {
    // The event fires even when the flag was already set, so two captures by the target give two
    // events here; SetCaptured would swallow the second.
    this->StoreCaptured(true);
    this->NotifyGesture(true);
}

template <class Base>
void TConstCaptureValueWrapper<Base>::OnTargetReleased() {
    this->StoreCaptured(false);
    this->NotifyGesture(false);
}

template <class Base>
void TConstCaptureValueWrapper<Base>::DisconnectTargetEvents() {
    m_captureListener.Reset();
    m_releaseListener.Reset();
    m_valueListener.Reset();
}

template <class Base>
TCaptureValueWrapper<Base>::TCaptureValueWrapper(const Info& description, Getter getter, Setter setter,
                                                 const CTargetEvents& events, CTargetGesture gesture)
    : TConstCaptureValueWrapper<Base>(description, std::move(getter), events),
      m_setter(std::move(setter)),
      m_gesture(std::move(gesture)) {}

template <class Base>
TCaptureValueWrapper<Base>::~TCaptureValueWrapper() = default;

template <class Base>
void TCaptureValueWrapper<Base>::SetValue(Value value) {
    // After a disconnect the value is discarded, yet listeners are still notified, because the
    // reset listener no longer counts as reporting.
    if (this->HasTarget()) m_setter(value);
    if (!this->TargetReportsChanges()) this->NotifyValueChanged();
}

template <class Base>
void TCaptureValueWrapper<Base>::Capture() {
    ForwardGesture(m_gesture.capture, true);
}

template <class Base>
void TCaptureValueWrapper<Base>::Release() {
    ForwardGesture(m_gesture.release, false);
}

template <class Base>
void TCaptureValueWrapper<Base>::ForwardGesture(const std::function<void()>& operation, bool captured) {
    if (operation && this->HasTarget()) operation();
    // The target counts as reporting only if it was given an operation and its matching event is
    // connected. With a capture operation but no capture event, the target is called and the
    // wrapper then sets its flag and fires the event itself.
    const bool reportedByTarget = operation && this->TargetReportsGesture(captured);
    if (!reportedByTarget) this->SetCaptured(captured);
}

// The member definitions are visible only here, so a further base needs its own instantiation
// line.
template class TConstCaptureValueWrapper<CParamBase>;
template class TConstCaptureValueWrapper<CStringBase>;
template class TCaptureValueWrapper<CParamBase>;

}  // namespace Quarn::DataModel
