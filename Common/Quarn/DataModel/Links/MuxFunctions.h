#pragma once

#include <span>

// The ways in which a link combines the values of its sources, given in the order of the sources.

namespace Quarn::DataModel::Objects {

using MuxFunction = float (*)(std::span<const float> values);

/// These give 0 for no values.
float MuxMax(std::span<const float> values);
float MuxMin(std::span<const float> values);
float MuxMean(std::span<const float> values);
float MuxNegativeMax(std::span<const float> values);
float MuxNegativeMin(std::span<const float> values);
float MuxNegativeMean(std::span<const float> values);

/// These give 1 when every value stands so to the one before it, else 0. A NaN fails every comparison.
float MuxIncreasing(std::span<const float> values);
float MuxNonDecreasing(std::span<const float> values);
float MuxDecreasing(std::span<const float> values);
float MuxNonIncreasing(std::span<const float> values);
float MuxAllEqual(std::span<const float> values);

}  // namespace Quarn::DataModel::Objects
