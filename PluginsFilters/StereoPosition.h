#pragma once

#include <array>

namespace PluginsFilters {

/// Positions run from -1, fully left, to +1, fully right. Beyond them, up to this limit, lies what is out of phase.
inline constexpr float kPositionLimit = 1.5f;

enum class EPanLaw { PCosine, Cosine, Linear };

/// The energy that a pair of samples brings to one bin.
struct CBinTarget {
    int index;
    float energy;
};

/// A pair in opposite phase goes to two mirrored bins, each channel to its own side. Otherwise both targets are the
/// same.
struct CPairTargets {
    CBinTarget lower;
    CBinTarget upper;
};

/// Where a pair of finite energy lands among `binCount` bins, at least one, spread evenly over all positions.
CPairTargets LocatePair(EPanLaw law, float right, float left, int binCount);

/// One channel of a block: sample k is `data[k * stride]`.
struct CStridedSamples {
    const float* data;
    int stride;
};

/// The most pairs that one call of `LocatePairs` takes.
inline constexpr int kPairsPerLocation = 64;
using CBlockTargets = std::array<CPairTargets, kPairsPerLocation>;

/// Locates the first `count` pairs of a block, at most `kPairsPerLocation`, several at a time, each exactly where
/// `LocatePair` puts it. Writes the targets of the pairs of finite energy to the front of `targets`, in their order,
/// and returns how many there are; the pairs of infinite or undefined energy are left out. Where the plain code takes
/// another branch (silence, r + l = 0, r - l = 0, energies that are not finite, the pads of a short block), its lanes
/// divide and compare all the same: call it with floating-point exceptions masked.
int LocatePairs(EPanLaw law, CStridedSamples right, CStridedSamples left, int count, int binCount,
                CBlockTargets& targets);

}  // namespace PluginsFilters
