/*
 * Carries values and gestures both ways between two parameters. A value change enters through a
 * side's handler and passes to Transfer, which filters echoes, and then to Write, which maps it
 * and sets the other side. Gestures go through MirrorGesture, which notes on the side that began
 * one that the other is held for it. Activate attaches the listeners that drive all this, and
 * Deactivate removes them.
 */
#include "Quarn/DataModel/Links/ParamConnection.h"

#include "Quarn/Core/ScopedFlag.h"
#include "Quarn/DataModel/Links/SingleLinks.h"
#include "Quarn/Math/ResponseCurves.h"

namespace Quarn::DataModel::Objects {

CCaptureParamConnection::CCaptureParamConnection() { SetResponseCurveType(Math::kResponseLinear); }

CCaptureParamConnection::~CCaptureParamConnection() { Deactivate(); }

void CCaptureParamConnection::SetResponseCurveType(int type) {
    const auto [forward, inverse] = Math::GetResponseCurveFunctions(type);
    m_first.curve = &forward;
    m_second.curve = &inverse;
    ApplyOptions();
}

void CCaptureParamConnection::SetNormalized(bool normalized) {
    if (std::exchange(m_normalized, normalized) != normalized) ApplyOptions();
}

void CCaptureParamConnection::SetDiffMode(bool diffMode) {
    // Only leaving difference mode rewrites the second side, which may have drifted from the
    // mapped value. Entering it keeps the present offset.
    if (std::exchange(m_diffMode, diffMode) && !diffMode) ApplyOptions();
}

void CCaptureParamConnection::Enable(bool enable) {
    if (enable == m_active) return;
    if (!enable) {
        Deactivate();
    } else if (IsConnected()) {
        Activate();
    }
    m_active = enable;
    m_enableChanged.Notify();
}

void CCaptureParamConnection::SetPaused(bool paused) {
    if (std::exchange(m_paused, paused) == paused || paused || !m_active) return;
    Enable(false);
    Enable(true);
}

void CCaptureParamConnection::Disconnect() {
    SetFirstParam(nullptr);
    SetSecondParam(nullptr);
}

void CCaptureParamConnection::Replace(CSide& side, IParam* param) {
    const bool active = m_active;
    // Must precede the swap, so that a mirrored gesture is released on the old parameter. The
    // state is restored afterwards even if a side is missing; the listeners then wait until both
    // are set.
    Enable(false);
    side.param = param;
    Enable(active);
}

void CCaptureParamConnection::Activate() {
    const bool firstCaptured = m_first.param->IsCaptured();
    if (firstCaptured) OnFirstCaptured();
    m_first.listeners = {*m_first.param, [this] { OnFirstValueChanged(); },
                         [this](bool captured) { captured ? OnFirstCaptured() : OnFirstReleased(); }};
    // If the first side was captured, the second may be held only as its mirror, which must not
    // count as a gesture of its own.
    if (!firstCaptured && m_second.param->IsCaptured()) OnSecondCaptured();
    m_second.listeners = {*m_second.param, [this] { OnSecondValueChanged(); },
                          [this](bool captured) { captured ? OnSecondCaptured() : OnSecondReleased(); }};
    m_active = true;
    // Remembered before the opening transfer, so that in difference mode this adds nothing: the
    // mapped value minus itself.
    RememberValues();
    OnFirstValueChanged();
}

void CCaptureParamConnection::Deactivate() {
    // The listeners go first, so that the releases below do not come back as events.
    m_second.listeners = {};
    m_first.listeners = {};
    if (m_first.captured) OnFirstReleased();
    if (m_second.captured) OnSecondReleased();
}

void CCaptureParamConnection::MirrorGesture(CSide& side, bool captured) {
    // The other side's own events about the mirror are echoes, not gestures of the user's.
    if (m_mirroring) return;
    const Core::CScopedFlag mirroring(m_mirroring);
    IParam& other = *Opposite(side).param;
    if (!captured) {
        if (std::exchange(side.captured, false)) other.Release();
    } else if (!other.IsCaptured()) {
        // One that somebody already holds stays theirs to release.
        side.captured = true;
        other.Capture();
    }
}

void CCaptureParamConnection::ApplyOptions() {
    if (m_active) OnFirstValueChanged();
}

void CCaptureParamConnection::Transfer(CSide& from) {
    // Only the constraint lets a write echo back, until both sides agree.
    const bool isEcho = m_echoLimit.GetDepth() > 0;
    // Difference mode drops echoes because the last values are refreshed only after the outer
    // write; an echo would measure its change from outdated ones.
    if (m_paused || !IsConnected() || (isEcho && (!m_constraint || m_diffMode))) return;
    m_echoLimit.Run([&] {
        Write(from, Opposite(from));
        // Listeners of the write may have removed a parameter, and RememberValues needs both.
        if (IsConnected()) RememberValues();
    });
}

void CCaptureParamConnection::Write(CSide& from, CSide& to) {
    IParam& target = *to.param;
    const float mapped = MapValue(from, from.param->GetValue());
    if (m_diffMode) return target.SetValue(target.GetValue() + mapped - MapValue(from, from.lastValue));
    target.SetValue(mapped);
    // If the mapped value is 12 but the target stops at 10, the 10 is sent back through the other
    // curve. Only the outermost write starts this, so the correction does not start another.
    if (m_constraint && m_echoLimit.GetDepth() == 1 && IsConnected() && target.GetValue() != mapped) Transfer(to);
}

// Takes a value of the given side to the other. For example, reversed and not normalized, with a
// second range of 0 to 10, a curve result of 7 is written as 3; on the way back 0 + 10 - 3
// restores 7 before the inverse curve sees it.
float CCaptureParamConnection::MapValue(const CSide& from, float value) const {
    const IConstParamInfo& first = m_first.param->GetInfo();
    const IConstParamInfo& second = m_second.param->GetInfo();
    if (&from == &m_first) return CParamMapping{first, second, *from.curve, m_normalized, IsReverse()}.MapValue(value);

    // The way there mirrors last, so the way back has to mirror first.
    const float unmirrored = IsReverse() ? second.GetMin() + second.GetMax() - value : value;
    return CParamMapping{second, first, *from.curve, m_normalized, false}.MapValue(unmirrored);
}

// Takes both sides, since a transfer also moves the one it writes, and that side's next change
// must count from there.
void CCaptureParamConnection::RememberValues() {
    m_first.lastValue = m_first.param->GetValue();
    m_second.lastValue = m_second.param->GetValue();
}

}  // namespace Quarn::DataModel::Objects
