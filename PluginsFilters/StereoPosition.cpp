#include "PluginsFilters/StereoPosition.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Quarn/Core/Numeric.h"

// The order of the operations decides, by its rounding, which bin a pair on a boundary lands in. Keep it.

namespace PluginsFilters {

namespace {

float GetPCosineDistance(float difference, float energy) {
    if (energy == 0) return 0;
    const float distance = std::sqrt(difference / energy * difference);
    return distance > 1 ? (distance - 1) * 0.5f / (std::numbers::sqrt2_v<float> - 1) + 1 : distance;
}

float GetCosineDistance(float difference, float energy) {
    const float sine = energy == 0 ? 0 : std::min(1.0f, std::sqrt(difference * difference / (energy * 2)));
    const float halfTurns = 0.5f - static_cast<float>(std::acos(double{sine})) * std::numbers::inv_pi_v<float>;
    return halfTurns < 0.25f ? 4 * halfTurns : (halfTurns - 0.25f) * 2 + 1;
}

float GetPosition(EPanLaw law, float right, float left, float energy) {
    const auto onLouderSide = [&](float distance) { return left * left > right * right ? -distance : distance; };

    if (law == EPanLaw::Cosine) return onLouderSide(GetCosineDistance(right - left, energy));
    if (law != EPanLaw::Linear) return onLouderSide(GetPCosineDistance(right - left, energy));

    if (right * left > 0) return (right - left) / (right + left);
    if (right * left < 0) return onLouderSide(kPositionLimit - std::abs((left + right) / (right - left)) * 0.5f);
    return left == 0 ? 1 : -1;
}

}  // namespace

CPairTargets LocatePair(EPanLaw law, float right, float left, int binCount) {
    const float energy = right * right + left * left;
    const int last = binCount - 1;
    const float place = (GetPosition(law, right, left, energy) + kPositionLimit) * static_cast<float>(last);
    // A subnormal energy has so few digits that the position can lie far outside the range.
    const int index = std::clamp(Quarn::Core::SaturateToInt(place * (1 / (2 * kPositionLimit)) + 0.5f), 0, last);

    const int mirror = last - index;
    if (right * left >= 0 || mirror == index) return {{index, energy}, {index, energy}};
    return {{std::min(index, mirror), left * left}, {std::max(index, mirror), right * right}};
}

}  // namespace PluginsFilters
