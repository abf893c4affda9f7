#include "PluginsFilters/StereoPosition.h"

#include <emmintrin.h>
#include <xmmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>

#include "Quarn/Core/Numeric.h"

// The order of the operations decides, by its rounding, which bin a pair on a boundary lands in. Keep it.

namespace PluginsFilters {

namespace {

// Stretches the distances beyond 1, up to the square root of 2, to reach the limit of the positions.
constexpr float kStretchDivisor = std::numbers::sqrt2_v<float> - 1;

float GetPCosineDistance(float difference, float energy) {
    if (energy == 0) return 0;
    const float distance = std::sqrt(difference / energy * difference);
    return distance > 1 ? (distance - 1) * 0.5f / kStretchDivisor + 1 : distance;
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

namespace {

// The same operations as above, in the same order, on four pairs at once; the branches become selections, so that
// noise cannot make them mispredict.

constexpr int kLanes = 4;
// A pair's targets are stored as one vector, its indexes as the bits of floats.
static_assert(sizeof(CPairTargets) == kLanes * sizeof(float));

__m128 Select(__m128 mask, __m128 whereSet, __m128 elsewhere) {
    return _mm_or_ps(_mm_and_ps(mask, whereSet), _mm_andnot_ps(mask, elsewhere));
}

__m128 Negate(__m128 x) { return _mm_xor_ps(x, _mm_set1_ps(-0.0f)); }

__m128 Abs(__m128 x) { return _mm_andnot_ps(_mm_set1_ps(-0.0f), x); }

__m128 GetPCosineDistances(__m128 differences, __m128 energies) {
    const __m128 one = _mm_set1_ps(1);
    const __m128 distances = _mm_sqrt_ps(_mm_mul_ps(_mm_div_ps(differences, energies), differences));
    const __m128 stretched = _mm_add_ps(
        _mm_div_ps(_mm_mul_ps(_mm_sub_ps(distances, one), _mm_set1_ps(0.5f)), _mm_set1_ps(kStretchDivisor)), one);
    const __m128 silent = _mm_cmpeq_ps(energies, _mm_setzero_ps());
    return _mm_andnot_ps(silent, Select(_mm_cmpgt_ps(distances, one), stretched, distances));
}

__m128 GetCosineDistances(__m128 differences, __m128 energies) {
    const __m128 silent = _mm_cmpeq_ps(energies, _mm_setzero_ps());
    const __m128 ratios = _mm_div_ps(_mm_mul_ps(differences, differences), _mm_mul_ps(energies, _mm_set1_ps(2)));
    alignas(16) float sines[kLanes];
    _mm_store_ps(sines, _mm_andnot_ps(silent, _mm_min_ps(_mm_sqrt_ps(ratios), _mm_set1_ps(1))));
    // No vector form of the arc cosine rounds as the double one does.
    for (float& sine : sines) sine = static_cast<float>(std::acos(double{sine}));
    const __m128 halfTurns =
        _mm_sub_ps(_mm_set1_ps(0.5f), _mm_mul_ps(_mm_load_ps(sines), _mm_set1_ps(std::numbers::inv_pi_v<float>)));
    const __m128 quarter = _mm_set1_ps(0.25f);
    const __m128 outer = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(halfTurns, quarter), _mm_set1_ps(2)), _mm_set1_ps(1));
    return Select(_mm_cmplt_ps(halfTurns, quarter), _mm_mul_ps(_mm_set1_ps(4), halfTurns), outer);
}

__m128 GetPositions(EPanLaw law, __m128 right, __m128 left, __m128 energies) {
    const __m128 leftLouder = _mm_cmpgt_ps(_mm_mul_ps(left, left), _mm_mul_ps(right, right));
    const auto onLouderSide = [&](__m128 distances) { return Select(leftLouder, Negate(distances), distances); };

    if (law == EPanLaw::Cosine) return onLouderSide(GetCosineDistances(_mm_sub_ps(right, left), energies));
    if (law != EPanLaw::Linear) return onLouderSide(GetPCosineDistances(_mm_sub_ps(right, left), energies));

    const __m128 products = _mm_mul_ps(right, left);
    const __m128 sameSigns = _mm_div_ps(_mm_sub_ps(right, left), _mm_add_ps(right, left));
    const __m128 ratios = Abs(_mm_div_ps(_mm_add_ps(left, right), _mm_sub_ps(right, left)));
    const __m128 opposite =
        onLouderSide(_mm_sub_ps(_mm_set1_ps(kPositionLimit), _mm_mul_ps(ratios, _mm_set1_ps(0.5f))));
    const __m128 oneSilent = Select(_mm_cmpeq_ps(left, _mm_setzero_ps()), _mm_set1_ps(1), _mm_set1_ps(-1));
    const __m128 zero = _mm_setzero_ps();
    return Select(_mm_cmpgt_ps(products, zero), sameSigns, Select(_mm_cmplt_ps(products, zero), opposite, oneSilent));
}

/// Four samples in a row.
__m128 LoadFour(CStridedSamples samples, int first) {
    const float* const at = samples.data + static_cast<std::ptrdiff_t>(first) * samples.stride;
    const std::ptrdiff_t stride = samples.stride;
    return _mm_setr_ps(at[0], at[stride], at[2 * stride], at[3 * stride]);
}

/// The samples from `first` to `count`, fewer than four, and silence after them.
__m128 LoadRest(CStridedSamples samples, int first, int count) {
    alignas(16) float rest[kLanes] = {};
    for (int k = first; k < count; ++k) rest[k - first] = samples.data[static_cast<std::ptrdiff_t>(k) * samples.stride];
    return _mm_load_ps(rest);
}

/// Locates the first `lanes` of four pairs, writes the targets of those of finite energy from `targets[located]` on,
/// and returns the new number located.
int LocateFour(EPanLaw law, __m128 r, __m128 l, int lanes, __m128 last, CBlockTargets& targets, int located) {
    const __m128 leftEnergies = _mm_mul_ps(l, l);
    const __m128 rightEnergies = _mm_mul_ps(r, r);
    const __m128 energies = _mm_add_ps(rightEnergies, leftEnergies);

    const __m128 places = _mm_mul_ps(_mm_add_ps(GetPositions(law, r, l, energies), _mm_set1_ps(kPositionLimit)), last);
    // Clamping before the conversion keeps what lies beyond the ends, and NaN, as the scalar saturation does.
    const __m128 rounded = _mm_add_ps(_mm_mul_ps(places, _mm_set1_ps(1 / (2 * kPositionLimit))), _mm_set1_ps(0.5f));
    const __m128 indexes = _mm_cvtepi32_ps(_mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(rounded, _mm_setzero_ps()), last)));
    const __m128 mirrors = _mm_sub_ps(last, indexes);

    const __m128 split = _mm_and_ps(_mm_cmplt_ps(_mm_mul_ps(r, l), _mm_setzero_ps()), _mm_cmpneq_ps(mirrors, indexes));
    __m128 lowerIndexes = _mm_castsi128_ps(_mm_cvttps_epi32(Select(split, _mm_min_ps(indexes, mirrors), indexes)));
    __m128 lowerEnergies = Select(split, leftEnergies, energies);
    __m128 upperIndexes = _mm_castsi128_ps(_mm_cvttps_epi32(Select(split, _mm_max_ps(indexes, mirrors), indexes)));
    __m128 upperEnergies = Select(split, rightEnergies, energies);
    _MM_TRANSPOSE4_PS(lowerIndexes, lowerEnergies, upperIndexes, upperEnergies);
    const __m128 rows[kLanes] = {lowerIndexes, lowerEnergies, upperIndexes, upperEnergies};
    for (int lane = 0; lane < kLanes; ++lane) {
        _mm_storeu_ps(reinterpret_cast<float*>(&targets[located + lane]), rows[lane]);
    }

    const int finite = _mm_movemask_ps(_mm_cmplt_ps(energies, _mm_set1_ps(std::numeric_limits<float>::infinity())));
    if (finite == 0xF && lanes == kLanes) return located + kLanes;
    const int start = located;
    for (int lane = 0; lane < lanes; ++lane) {
        if (finite & (1 << lane)) targets[located++] = targets[start + lane];
    }
    return located;
}

}  // namespace

int LocatePairs(EPanLaw law, CStridedSamples right, CStridedSamples left, int count, int binCount,
                CBlockTargets& targets) {
    const __m128 last = _mm_set1_ps(static_cast<float>(binCount - 1));
    int located = 0;
    int first = 0;
    for (; first + kLanes <= count; first += kLanes) {
        located = LocateFour(law, LoadFour(right, first), LoadFour(left, first), kLanes, last, targets, located);
    }
    if (first == count) return located;
    return LocateFour(law, LoadRest(right, first, count), LoadRest(left, first, count), count - first, last, targets,
                      located);
}

}  // namespace PluginsFilters
