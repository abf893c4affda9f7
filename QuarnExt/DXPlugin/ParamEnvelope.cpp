/*
 * Turns the host's timed curve segments into a value for a sample position, plus the per-sample
 * steps that carry it through a block. AddSegments and Flush edit a list sorted by start;
 * CollectChanges reports where a block has to be split, and MoveTo evaluates the segment in force
 * at one position and stores the motion that GetMotion hands out. An override or a capture masks
 * that motion. One mutex guards the mutable state except the atomic flag, which lets the two
 * streaming calls return early while the list is empty.
 */
#include "QuarnExt/DXPlugin/ParamEnvelope.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace QuarnExt::DXPlugin {

namespace {

constexpr double kSecondsPerTimeUnit = 1e-7;

double ToSamples(double time, int sampleRate) { return time * sampleRate * kSecondsPerTimeUnit; }

/// The nearest sample, as a number that cannot overflow.
double ToPosition(REFERENCE_TIME time, int sampleRate) {
    return std::trunc(0.5 + ToSamples(static_cast<double>(time), sampleRate));
}

// Rounds to the nearest time unit so that ToPosition gets the same sample back: at 44100 Hz sample
// 1 lies at 226.76 units, becomes 227, and 227 units round to sample 1 again.
REFERENCE_TIME ToTime(double samples, int sampleRate) {
    // Just below the 64-bit limit of about 9.22e18, beyond which the cast would be undefined.
    constexpr double kFurthest = 9e18;
    const double time = samples / (sampleRate * kSecondsPerTimeUnit) + 0.5;
    return static_cast<REFERENCE_TIME>(std::clamp(time, -kFurthest, kFurthest));
}

/// `origin + rise * x * x`, where x grows by 1 in `length` samples.
CParamMotion FollowParabola(double origin, double rise, double x, double length) {
    // The steps are exact differences: the consumer adds the increment to the value, then the
    // curvature to the increment. From 0 with rise 1 over 4 samples, the increment starts at 1/16
    // and grows by 1/8, giving 1/16, 4/16, 9/16 and 1.
    return {.value = static_cast<float>(origin + rise * x * x),
            .increment = (2 * x + 1 / length) * rise / length,
            .curvature = 2 * rise / (length * length)};
}

/// The time must lie within the segment.
CParamMotion FollowSegment(const MP_ENVELOPE_SEGMENT& segment, REFERENCE_TIME time, int sampleRate) {
    const double start = static_cast<double>(segment.rtStart);
    const double duration = static_cast<double>(segment.rtEnd) - start;
    // A segment without duration would divide by zero below.
    if (duration == 0 || segment.iCurve == MP_CURVE_JUMP) return {segment.valStart};

    const double x = (static_cast<double>(time) - start) / duration;
    const double length = ToSamples(duration, sampleRate);
    const double rise = double{segment.valEnd} - segment.valStart;
    switch (segment.iCurve) {
        case MP_CURVE_LINEAR: return {static_cast<float>(segment.valStart + x * rise), rise / length};
        case MP_CURVE_SQUARE: return FollowParabola(segment.valStart, rise, x, length);
        // The same parabola seen from its end, with x - 1 running from -1 to 0. From 0 to 1,
        // halfway gives 1 - 0.25 = 0.75.
        case MP_CURVE_INVSQUARE: return FollowParabola(segment.valEnd, -rise, x - 1, length);
        default:
            // A sine is no polynomial, so it moves from block to block only.
            return {static_cast<float>(segment.valStart + rise * (std::sin((x - 0.5) * std::numbers::pi) + 1) / 2)};
    }
}

bool AreIdentical(const MP_ENVELOPE_SEGMENT& a, const MP_ENVELOPE_SEGMENT& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

// Members are initialised in the order of their declaration: m_evaluated must stay after m_info,
// which Clamp reads, and before m_overrideValue.
CParamEnvelope::CParamEnvelope(const MP_PARAMINFO& info)
    : m_info(info), m_evaluated{Clamp(info.mpdNeutralValue)}, m_overrideValue(m_evaluated.value) {}

float CParamEnvelope::Clamp(float value) const {
    return std::max(m_info.mpdMinValue, std::min(value, m_info.mpdMaxValue));
}

// The caller holds m_lock. The mutex is not recursive, so methods that hold it must use this and
// not GetMotion.
CParamMotion CParamEnvelope::GetMotionLocked() const {
    return m_overridden || m_captured ? CParamMotion{.value = m_overrideValue, .isHeld = true} : m_evaluated;
}

CParamMotion CParamEnvelope::GetMotion() const {
    const std::scoped_lock lock(m_lock);
    return GetMotionLocked();
}

bool CParamEnvelope::Override(float value) {
    const std::scoped_lock lock(m_lock);
    const float earlier = GetMotionLocked().value;
    m_overrideValue = Clamp(value);
    m_overridden = true;
    m_evaluated = {m_overrideValue};
    return m_overrideValue != earlier;
}

// MoveTo goes on evaluating during a capture, so ending one uncovers the envelope's current value,
// unless an override is still in force.
void CParamEnvelope::SetCaptured(bool captured) {
    const std::scoped_lock lock(m_lock);
    // Grabbing an automated knob holds it where it is.
    if (captured) m_overrideValue = GetMotionLocked().value;
    m_captured = captured;
}

CParamEnvelope::Segments::iterator CParamEnvelope::FindFirstAfter(REFERENCE_TIME time) {
    return std::ranges::upper_bound(m_segments, time, {}, &MP_ENVELOPE_SEGMENT::rtStart);
}

void CParamEnvelope::AddSegments(std::span<const MP_ENVELOPE_SEGMENT> segments, int sampleRate) {
    if (segments.empty()) return;
    const REFERENCE_TIME firstStart = std::ranges::min(segments, {}, &MP_ENVELOPE_SEGMENT::rtStart).rtStart;
    // Taken down to a whole sample, the grid on which MoveTo records m_lastEvaluated.
    const REFERENCE_TIME from = ToTime(std::trunc(ToSamples(static_cast<double>(firstStart), sampleRate)), sampleRate);

    const std::scoped_lock lock(m_lock);
    m_segments.insert(m_segments.end(), segments.begin(), segments.end());
    // Stable, so that of equal starts the segment added last stays last, where MoveTo's later[-1]
    // finds it.
    std::ranges::stable_sort(m_segments, {}, &MP_ENVELOPE_SEGMENT::rtStart);

    // A host that writes into the past has no more use for what lies before that.
    const auto later = FindFirstAfter(from);
    // The segment before `later` stays, as it may still be in force at `from`. With starts 0, 100
    // and 200 and `from` at 200, the first two go.
    if (from < m_lastEvaluated && later != m_segments.begin()) m_segments.erase(m_segments.begin(), later - 1);

    m_segments.erase(std::unique(m_segments.begin(), m_segments.end(), AreIdentical), m_segments.end());
    NoteSegments();
}

void CParamEnvelope::Flush(REFERENCE_TIME start, REFERENCE_TIME end) {
    const std::scoped_lock lock(m_lock);
    // Touching is not overlapping: flushing 100 to 200 keeps segments 0 to 100 and 200 to 300, but
    // removes all of 50 to 150.
    std::erase_if(m_segments, [&](const auto& segment) { return segment.rtEnd > start && segment.rtStart < end; });
    NoteSegments();
    m_lastEvaluated = 0;
    if (!m_segments.empty()) return;

    // MoveTo does nothing without segments, so the last value is frozen here; otherwise a ramp's
    // increment would stay in m_evaluated for good.
    m_overrideValue = GetMotionLocked().value;
    m_overridden = true;
}

void CParamEnvelope::CollectChanges(std::int64_t from, std::int64_t to, int sampleRate,
                                    std::vector<std::int64_t>& positions) const {
    if (!m_hasSegments.load(std::memory_order_acquire)) return;
    const std::scoped_lock lock(m_lock);
    for (const MP_ENVELOPE_SEGMENT& segment : m_segments) {
        for (const REFERENCE_TIME time : {segment.rtStart, segment.rtEnd}) {
            const double position = ToPosition(time, sampleRate);
            // Compared as doubles before the cast, so times far outside the block never reach it.
            // Adjoining segments append their common position twice, and the positions are not
            // sorted.
            if (position >= static_cast<double>(from) && position < static_cast<double>(to)) {
                positions.push_back(static_cast<std::int64_t>(position));
            }
        }
    }
}

bool CParamEnvelope::MoveTo(std::int64_t position, int sampleRate) {
    if (!m_hasSegments.load(std::memory_order_acquire)) return false;
    const std::scoped_lock lock(m_lock);
    // Flush may have emptied the list after the flag was read.
    if (m_segments.empty()) return false;

    const float earlier = GetMotionLocked().value;
    const REFERENCE_TIME time = ToTime(static_cast<double>(position), sampleRate);
    const auto later = FindFirstAfter(time);
    // Before the first segment and in the gaps after one, an override stays in force; only a
    // position inside a segment ends it.
    if (later == m_segments.begin()) {
        m_evaluated = {m_evaluated.value};
    } else if (const MP_ENVELOPE_SEGMENT& segment = later[-1]; time > segment.rtEnd) {
        m_evaluated = {segment.valEnd};
    } else {
        m_overridden = false;
        m_evaluated = FollowSegment(segment, time, sampleRate);
        // The block is split at the segment's end, and a ramp from there would run past the end value.
        if (ToPosition(segment.rtEnd, sampleRate) <= static_cast<double>(position)) m_evaluated = {m_evaluated.value};
    }
    // AddSegments does not check values against the range. A clamped value also loses its
    // increment, which could lead further out.
    if (const float clamped = Clamp(m_evaluated.value); clamped != m_evaluated.value) m_evaluated = {clamped};

    m_lastEvaluated = std::max(m_lastEvaluated, time);
    return GetMotionLocked().value != earlier;
}

}  // namespace QuarnExt::DXPlugin
