#pragma once

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "Quarn/Containers/Vector.h"

namespace Quarn::Core {

// An interpolator reads between `at[0]` and `at[1]`, at the fraction u. It says how many guard samples it needs
// around the table's values, and by how much a position is shifted before it is split into index and fraction. What
// it takes from the samples is its `Segment`, which reads of one segment share.

template <class T, class U>
struct TNearestInterpolator {
    static constexpr int kLeadingGuards = 0;
    static constexpr int kTrailingGuards = 0;
    static constexpr U kShift = 0.5f;

    using Segment = T;
    static Segment GetSegment(const T* at) { return at[0]; }
    static T Read(const Segment& segment, U) { return segment; }
};

template <class T, class U>
struct TLinearInterpolator {
    static constexpr int kLeadingGuards = 0;
    static constexpr int kTrailingGuards = 1;
    static constexpr U kShift = 0;

    struct Segment {
        T start;
        T rise;
    };
    static Segment GetSegment(const T* at) { return {at[0], at[1] - at[0]}; }
    static T Read(const Segment& segment, U u) { return segment.start + segment.rise * u; }
};

/// Cubic segments that never overshoot the samples: the slope at a sample is the harmonic mean of the differences on
/// its two sides, and zero at a peak or a trough.
template <class T, class U>
struct TConstrainedSplineInterpolator {
    static constexpr int kLeadingGuards = 1;
    static constexpr int kTrailingGuards = 2;
    static constexpr U kShift = 0;

    /// The coefficients of the cubic, which the fraction meets in the same operations whether they are kept or not.
    struct Segment {
        T linear;
        T quadratic;
        T cubic;
        T start;
    };

    static Segment GetSegment(const T* at) {
        const T rise = at[1] - at[0];
        const T start = ThirdOfSlope(at[-1], at[0], at[1]);
        const T end = ThirdOfSlope(at[0], at[1], at[2]);
        const T quadraticThird = rise - (2 * start + end);
        const T cubic = 2 * end + start - rise - quadraticThird;
        return {rise - 3 * quadraticThird - cubic, 3 * quadraticThird, cubic, at[0]};
    }

    static T Read(const Segment& segment, U u) {
        return segment.linear * u + u * u * (segment.cubic * u + segment.quadratic) + segment.start;
    }

private:
    static T ThirdOfSlope(T before, T sample, T after) {
        const T product = (sample - before) * (after - sample);
        return product > 0 ? product * 0.6666667f / (after - before) : 0;
    }
};

/// Equally spaced samples of a function on [min, max], read through an interpolator.
template <class T, class Interpolator>
class TLookupTable : public virtual Containers::ICount {
public:
    int GetCount() const override { return static_cast<int>(m_storage.size()) - kGuards; }

    /// Keeps the leading values and does not refresh the guards. What the storage gains is zero.
    void SetCount(int count) override {
        m_storage.resize(static_cast<std::size_t>(std::max(count, 0)) + kGuards);
        UpdateScale();
    }

    T GetMin() const { return m_min; }
    T GetMax() const { return m_max; }

    void SetMin(T min) {
        m_min = min;
        UpdateScale();
    }

    void SetMax(T max) {
        m_max = max;
        UpdateScale();
    }

    std::span<const T> GetValues() const { return std::span(m_storage).subspan(kFirst, GetCount()); }

    /// Replaces the values, and makes both ends of the curve flat.
    void SetValues(std::span<const T> values) {
        std::vector<T> storage(kFirst, values.empty() ? T() : values.front());
        storage.insert(storage.end(), values.begin(), values.end());
        storage.resize(values.size() + kGuards, values.empty() ? T() : values.back());
        m_storage = std::move(storage);
        UpdateScale();
    }

    /// The index must be below the count. The trailing guards follow the last of several values; the leading guard is
    /// left alone.
    void SetValue(int index, T value) {
        const auto slot = m_storage.begin() + kFirst + index;
        const bool isLast = index != 0 && index == GetCount() - 1;
        std::fill(slot, isLast ? m_storage.end() : slot + 1, value);
    }

    /// As `SetValue` for each of the values in turn, from index `first` on. They must all lie below the count.
    void SetValuesAt(int first, std::span<const T> values) {
        if (values.empty()) return;
        const auto slot = std::ranges::copy(values, m_storage.begin() + kFirst + first).out;
        const bool reachesLast = first + static_cast<int>(values.size()) == GetCount() && GetCount() > 1;
        if (reachesLast) std::fill(slot, m_storage.end(), values.back());
    }

    /// Outside the range, the value at its nearer end. An empty table and NaN give 0.
    T GetValue(T x) const { return GetValueAtPosition(GetPosition(x)); }

    /// Where x, limited to the range, lies among the values: 0 at the first, count - 1 at the last.
    T GetPosition(T x) const {
        const T limited = x > m_max ? m_max : std::max(x, m_min);
        return (limited - m_min) * m_scale;
    }

    /// Any position is safe: it is limited to [0, count].
    T GetValueAtPosition(T position) const {
        const int count = GetCount();
        if (count == 0 || std::isnan(position)) return 0;
        const auto [index, fraction] = Split(position, count);
        return Interpolator::Read(Interpolator::GetSegment(&m_storage[index]), fraction);
    }

    /// `GetValue` at each of `x`, bit for bit, into `values`, which is as long as `x` or is `x` itself. Neighbouring
    /// arguments of one segment share what the interpolator takes from its samples.
    void ReadValues(std::span<const T> x, std::span<T> values) const {
        const int count = GetCount();
        int segmentIndex = -1;
        typename Interpolator::Segment segment{};
        for (std::size_t i = 0; i < x.size(); ++i) {
            const T position = GetPosition(x[i]);
            if (count == 0 || std::isnan(position)) {
                values[i] = 0;
                continue;
            }
            const auto [index, fraction] = Split(position, count);
            if (index != segmentIndex) {
                segment = Interpolator::GetSegment(&m_storage[index]);
                segmentIndex = index;
            }
            values[i] = Interpolator::Read(segment, fraction);
        }
    }

private:
    static constexpr int kFirst = Interpolator::kLeadingGuards;
    static constexpr int kGuards = kFirst + Interpolator::kTrailingGuards;

    struct SSlot {
        int index;  // in the storage
        T fraction;
    };
    /// Of a position that is a number, in a table that has values.
    static SSlot Split(T position, int count) {
        const T slot = std::clamp<T>(position, 0, static_cast<T>(count)) + (Interpolator::kShift + kFirst);
        const int index = std::min(static_cast<int>(slot), kFirst + count - 1);
        return {index, slot - static_cast<T>(index)};
    }

    void UpdateScale() {
        if (m_max != m_min) m_scale = static_cast<T>(GetCount() - 1) / (m_max - m_min);
    }

    std::vector<T> m_storage = std::vector<T>(kGuards);
    T m_min = 0;
    T m_max = 0;
    T m_scale = 0;
};

}  // namespace Quarn::Core
