#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "QuarnExt/DXPlugin/Base/HostInterfaces.h"

namespace QuarnExt::DXPlugin {

/// Where a parameter stands and how it moves from one sample to the next.
struct CParamMotion {
    float value = 0;
    double increment = 0;
    double curvature = 0;  ///< the change of the increment
    bool isHeld = false;   ///< by an override or a capture, rather than following segments
};

/// One media parameter: its record, the host's segments, and the value that was set by hand. Such an override lasts
/// until the stream is inside a segment; a capture holds it until the capture ends. The value never leaves the record's
/// range, and starts as an override at the neutral value. [any thread]
class CParamEnvelope {
public:
    explicit CParamEnvelope(const MP_PARAMINFO& info);

    const MP_PARAMINFO& GetInfo() const { return m_info; }
    CParamMotion GetMotion() const;
    float GetValue() const { return GetMotion().value; }

    /// Returns whether the value changed. It must not be NaN.
    bool Override(float value);
    void SetCaptured(bool captured);

    /// The segments' values must be finite. Of segments that start together, the one added last counts.
    void AddSegments(std::span<const MP_ENVELOPE_SEGMENT> segments, int sampleRate);
    /// Removes the segments that overlap this time.
    void Flush(REFERENCE_TIME start, REFERENCE_TIME end);

    /// Appends the sample positions in [from, to) at which a segment starts or ends.
    void CollectChanges(std::int64_t from, std::int64_t to, int sampleRate, std::vector<std::int64_t>& positions) const;
    /// Evaluates the segments at a sample position. Returns whether the value changed.
    bool MoveTo(std::int64_t position, int sampleRate);

private:
    using Segments = std::vector<MP_ENVELOPE_SEGMENT>;

    /// Just past the last segment that starts at or before this time.
    Segments::iterator FindFirstAfter(REFERENCE_TIME time);
    float Clamp(float value) const;
    CParamMotion GetMotionLocked() const;

    /// Follows whether there are segments, so that the streaming thread need not take the lock for most parameters,
    /// which have none.
    void NoteSegments() { m_hasSegments.store(!m_segments.empty(), std::memory_order_release); }

    const MP_PARAMINFO m_info;
    mutable std::mutex m_lock;
    Segments m_segments;  // sorted by start
    std::atomic<bool> m_hasSegments = false;
    CParamMotion m_evaluated;
    float m_overrideValue;
    bool m_overridden = true;
    bool m_captured = false;
    REFERENCE_TIME m_lastEvaluated = 0;
};

}  // namespace QuarnExt::DXPlugin
