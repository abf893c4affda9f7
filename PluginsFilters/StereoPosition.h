#pragma once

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

}  // namespace PluginsFilters
