#pragma once

#include "Quarn/Core/EventProvider.h"

namespace Quarn::Core {

/// A gesture: the time during which a user holds a value to edit it.
class IConstCapture {
public:
    virtual IEventProvider& GetCaptureEvent() const = 0;
    virtual IEventProvider& GetReleaseEvent() const = 0;
    virtual bool IsCaptured() const = 0;
    virtual ~IConstCapture() = default;
};

class ICapture : public virtual IConstCapture {
public:
    virtual void Capture() = 0;
    virtual void Release() = 0;
};

/// Captures do not nest: a second one is ignored, and one release ends the gesture.
class CCapture : public virtual ICapture {
public:
    IEventProvider& GetCaptureEvent() const override { return m_captureEvent; }
    IEventProvider& GetReleaseEvent() const override { return m_releaseEvent; }
    bool IsCaptured() const override { return m_captured; }

    void Capture() override {
        if (!std::exchange(m_captured, true)) m_captureEvent.Notify();
    }

    void Release() override {
        if (std::exchange(m_captured, false)) m_releaseEvent.Notify();
    }

private:
    mutable CEventProvider m_captureEvent;
    mutable CEventProvider m_releaseEvent;
    bool m_captured = false;
};

}  // namespace Quarn::Core
