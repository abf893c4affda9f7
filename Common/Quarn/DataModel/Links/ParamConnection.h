#pragma once

#include "Quarn/Core/Enable.h"
#include "Quarn/DataModel/CaptureEvents.h"
#include "Quarn/DataModel/CaptureObject.h"
#include "Quarn/DataModel/DisconnectAndPause.h"
#include "Quarn/DataModel/Links/EchoLimit.h"
#include "Quarn/DataModel/Reverse.h"

namespace Quarn::DataModel::Objects {

/// A two-way link between two borrowed parameters, with the options of `CCaptureParamLink`. The way back uses the
/// inverse of the curve. A new connection is inactive; on activation the second takes the first's mapped value.
/// Pausing suspends the values only, not the gestures. Of the gestures, it ends only those that it began itself.
/// [the thread of both parameters]
class CCaptureParamConnection : public virtual Core::IEnable, public CReverse, public virtual IDisconnectAndPause {
public:
    CCaptureParamConnection();
    CCaptureParamConnection(const CCaptureParamConnection&) = delete;
    CCaptureParamConnection& operator=(const CCaptureParamConnection&) = delete;
    ~CCaptureParamConnection() override;

    void SetFirstParam(IParam* param) { Replace(m_first, param); }
    void SetSecondParam(IParam* param) { Replace(m_second, param); }

    /// Takes a `Math::EParamValueCurve`.
    void SetResponseCurveType(int type);
    void SetNormalized(bool normalized);
    void SetDiffMode(bool diffMode);
    bool IsDiffMode() const { return m_diffMode; }
    /// With the constraint on, a value that one side cannot take is pushed back to the other.
    void SetConstraint(bool constraint) { m_constraint = constraint; }

    bool IsEnabled() const override { return m_active; }
    Core::IEventProvider& GetEnableChangedEvent() const override { return m_enableChanged; }
    void Enable(bool enable) override;
    void SetPaused(bool paused) override;
    void Disconnect() override;

protected:
    virtual void OnFirstCaptured() { MirrorGesture(m_first, true); }
    virtual void OnFirstValueChanged() { Transfer(m_first); }
    virtual void OnFirstReleased() { MirrorGesture(m_first, false); }
    virtual void OnSecondCaptured() { MirrorGesture(m_second, true); }
    virtual void OnSecondValueChanged() { Transfer(m_second); }
    virtual void OnSecondReleased() { MirrorGesture(m_second, false); }

    void ApplyReverse() override { ApplyOptions(); }

private:
    struct CSide {
        IParam* param = nullptr;
        const Math::IFunction* curve = nullptr;  // toward the other side
        float lastValue = 0;
        bool captured = false;  // the other side is held on this one's behalf
        CSourceListeners listeners;
    };

    CSide& Opposite(const CSide& side) { return &side == &m_first ? m_second : m_first; }
    bool IsConnected() const { return m_first.param && m_second.param; }

    void Replace(CSide& side, IParam* param);
    void Activate();
    void Deactivate();
    void MirrorGesture(CSide& side, bool captured);
    void ApplyOptions();
    void Transfer(CSide& from);
    void Write(CSide& from, CSide& to);
    float MapValue(const CSide& from, float value) const;
    void RememberValues();

    CSide m_first;
    CSide m_second;
    bool m_active = false;
    bool m_paused = false;
    bool m_normalized = false;
    bool m_constraint = false;
    bool m_diffMode = false;
    bool m_mirroring = false;
    CEchoLimit m_echoLimit;
    mutable Core::CEventProvider m_enableChanged;
};

}  // namespace Quarn::DataModel::Objects
