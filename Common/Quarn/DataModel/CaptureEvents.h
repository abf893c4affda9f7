#pragma once

#include <utility>

#include "Quarn/Core/Capture.h"
#include "Quarn/Core/ScopedListener.h"
#include "Quarn/Core/Value.h"

namespace Quarn::DataModel {

/// The base that gives a model object its three events and its captured flag.
class CCaptureEvents : public virtual Core::IValueChangedEventProvider, public virtual Core::IConstCapture {
public:
    CCaptureEvents(const CCaptureEvents&) = delete;
    CCaptureEvents& operator=(const CCaptureEvents&) = delete;

    Core::IEventProvider& GetValueChangedEvent() const override { return m_valueChanged; }
    Core::IEventProvider& GetCaptureEvent() const override { return m_captureEvent; }
    Core::IEventProvider& GetReleaseEvent() const override { return m_releaseEvent; }
    bool IsCaptured() const override { return m_captured; }

protected:
    CCaptureEvents() = default;

    void NotifyValueChanged() const { m_valueChanged.Notify(); }
    /// Fires the capture or the release event, whatever the flag says.
    void NotifyGesture(bool captured) const { (captured ? m_captureEvent : m_releaseEvent).Notify(); }

    /// Sets the flag without an event; true when that changed it.
    bool StoreCaptured(bool captured) { return std::exchange(m_captured, captured) != captured; }
    /// Sets the flag and, when that changed it, fires the matching event.
    void SetCaptured(bool captured) {
        if (StoreCaptured(captured)) NotifyGesture(captured);
    }

private:
    mutable Core::CEventProvider m_valueChanged;
    mutable Core::CEventProvider m_captureEvent;
    mutable Core::CEventProvider m_releaseEvent;
    bool m_captured = false;
};

/// Adds the writable interface `Face` to a class built on `CCaptureEvents`, with a gesture that does not nest: a second
/// capture is ignored, and one release ends it.
template <class Base, class Face>
class TWritable : public Base, public virtual Face {
public:
    void Capture() override { this->SetCaptured(true); }
    void Release() override { this->SetCaptured(false); }
};

/// Listens to the three events of a model object until it is destroyed or assigned to.
class CSourceListeners {
public:
    CSourceListeners() = default;

    /// `onGesture` is called with true for a capture and with false for a release.
    template <class Source, class OnValueChanged, class OnGesture>
    CSourceListeners(const Source& source, OnValueChanged onValueChanged, OnGesture onGesture)
        : m_capture(source.GetCaptureEvent(), [onGesture] { onGesture(true); }),
          m_release(source.GetReleaseEvent(), [onGesture] { onGesture(false); }),
          m_valueChanged(source.GetValueChangedEvent(), std::move(onValueChanged)) {}

private:
    Core::CScopedListener m_capture;
    Core::CScopedListener m_release;
    Core::CScopedListener m_valueChanged;
};

}  // namespace Quarn::DataModel
