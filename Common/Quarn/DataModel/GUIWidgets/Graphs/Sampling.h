#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Quarn/Core/Numeric.h"
#include "Quarn/DataModel/Controls/ParamViewerConfig.h"

// Counts, sample rates and curves come from skins unchecked. These keep what is computed from them finite.

namespace Quarn::DataModel::GUIWidgets {

/// A picture that would take more samples than this is not drawn.
inline constexpr int kMaxSamples = 1 << 24;

/// Colours of a scale to a pixel along it, which stretching averages into one: the pictures that skins draw take at
/// most four to a pixel.
inline constexpr int kScaleSamplesPerPixel = 16;

/// Samples of a surface to a pixel in each direction, 16 to a pixel in all, which stretching averages into one.
inline constexpr int kSurfaceSamplesPerPixel = 4;

/// A count of samples along `pixels` pixels, at most `perPixel` to each.
constexpr int LimitSamples(int count, int pixels, int perPixel) {
    const std::int64_t limit = std::int64_t{perPixel} * std::max(pixels, 0);
    return count > limit ? static_cast<int>(limit) : count;
}

/// Brings a coordinate, even an infinite one, to where it is still far outside every widget but exact as a float. NaN
/// stays NaN.
constexpr float LimitCoordinate(float coordinate) {
    constexpr float kFar = 1 << 24;
    return std::clamp(coordinate, -kFar, kFar);
}

/// Adds a half and truncates toward zero, so everything between -1.5 and 0.5 gives 0. So does NaN.
constexpr int RoundToPixel(float coordinate) { return Core::SaturateToInt(LimitCoordinate(coordinate) + 0.5f); }

/// Of at least two samples that are spread evenly from 0 to 1.
constexpr float GetSamplePosition(int index, int count) {
    return static_cast<float>(index) / static_cast<float>(count - 1);
}

/// The visible positions of a stepped axis, or `continuousCount` for a continuous one.
inline float GetVisiblePositionsOr(const Controls::IParamViewerConfig& axis, int continuousCount) {
    const float count = axis.GetVisiblePositionsCount();
    return count == Controls::kContinuous ? static_cast<float>(continuousCount) : count;
}

/// Visits `start`, `start + step` and so on for as long as `visit` answers true. It also ends at a value that is not
/// finite or no longer advances, and after `maxSteps`.
template <class Real, class Visit>
void Walk(Real start, Real step, Visit visit, int maxSteps = kMaxSamples) {
    for (Real value = start; maxSteps > 0 && std::isfinite(value) && visit(value); value += step, --maxSteps) {
        if (value + step == value) return;
    }
}

}  // namespace Quarn::DataModel::GUIWidgets
