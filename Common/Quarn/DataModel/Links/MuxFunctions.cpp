/*
 * Reduces a list of values to one number: an extreme or mean, its negation, or a 1 or 0 verdict on
 * their order. Nothing is kept between calls.
 */
#include "Quarn/DataModel/Links/MuxFunctions.h"

#include <algorithm>
#include <functional>
#include <numeric>

namespace Quarn::DataModel::Objects {

namespace {

// Searches for the first neighbouring pair that breaks the relation: 1, 3, 2 under less fails at
// 3, 2 and gives 0. Fewer than two values hold no pair, so they give 1.
template <class Relation>
float AllNeighbours(std::span<const float> values, Relation relation) {
    return std::ranges::adjacent_find(values, std::not_fn(relation)) == values.end() ? 1 : 0;
}

}  // namespace

// The empty test must come first, since std::ranges::max requires at least one value.
float MuxMax(std::span<const float> values) { return values.empty() ? 0 : std::ranges::max(values); }
float MuxMin(std::span<const float> values) { return values.empty() ? 0 : std::ranges::min(values); }

float MuxMean(std::span<const float> values) {
    return values.empty() ? 0 : std::accumulate(values.begin(), values.end(), 0.f) / static_cast<float>(values.size());
}

// Negates the result, not the inputs: 2 and 5 give -5.
float MuxNegativeMax(std::span<const float> values) { return -MuxMax(values); }
float MuxNegativeMin(std::span<const float> values) { return -MuxMin(values); }
float MuxNegativeMean(std::span<const float> values) { return -MuxMean(values); }

float MuxIncreasing(std::span<const float> values) { return AllNeighbours(values, std::less()); }
float MuxNonDecreasing(std::span<const float> values) { return AllNeighbours(values, std::less_equal()); }
float MuxDecreasing(std::span<const float> values) { return AllNeighbours(values, std::greater()); }
float MuxNonIncreasing(std::span<const float> values) { return AllNeighbours(values, std::greater_equal()); }
float MuxAllEqual(std::span<const float> values) { return AllNeighbours(values, std::equal_to()); }

}  // namespace Quarn::DataModel::Objects
