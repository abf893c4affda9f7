/*
 * Fixes how the vectors choose their capacity and what survives a change of size. The strategies
 * turn a wanted size and a present capacity into a new capacity; one vector type carries its
 * elements over to new storage, the other does not.
 */
#include "Quarn/Core/DynamicVector.h"

#include <gmock/gmock.h>

#include <numeric>

namespace Quarn::Core {
namespace {

using testing::ElementsAre;

template <class Vector>
std::vector<int> Contents(const Vector& vector) {
    return {vector.begin(), vector.end()};
}

TEST(GrowthStrategy, GivesTheCapacityForASize) {
    const struct {
        int size, capacity, exponential, stepped;
    } cases[] = {{1, 0, 4, 1},  {5, 4, 8, 5}, {9, 8, 12, 9}, {13, 12, 20, 13}, {8, 12, 12, 8}, {7, 12, 8, 7},
                 {0, 12, 0, 0}, {0, 1, 1, 1}, {1, 3, 4, 1},  {3, 4, 4, 4},     {2, 4, 4, 2},   {10, 0, 12, 10}};
    // Exponential growth leaves some slack in both directions: in a capacity of 12, size 8 keeps
    // the 12 while size 7 drops to 8. The stepped strategy gives exactly 8 and 7 for the same
    // sizes.
    for (const auto& [size, capacity, exponential, stepped] : cases) {
        EXPECT_EQ(CExpGrowthStrategy::GetCapacity(size, capacity), exponential) << size << " in " << capacity;
        EXPECT_EQ(CStepGrowthStrategy::GetCapacity(size, capacity), stepped) << size << " in " << capacity;
    }
}

TEST(DynamicVector, KeepsWhatFitsWhenItReallocates) {
    TDynamicVector<int> vector(4);
    std::iota(vector.begin(), vector.end(), 1);
    const TDynamicVector<int> copy = vector;
    // Growing copies the four elements and sets the new one to zero. The copy made before has
    // storage of its own, so the later shrinking leaves it alone.
    vector.SetSize(5, true);
    EXPECT_THAT(Contents(vector), ElementsAre(1, 2, 3, 4, 0));
    vector.SetSize(2, true);
    EXPECT_THAT(Contents(vector), ElementsAre(1, 2));
    EXPECT_EQ(vector.GetCapacity(), 2);
    // A negative size counts as none and releases the storage.
    vector.SetSize(-1, true);
    EXPECT_EQ(vector.GetData(), nullptr);
    EXPECT_THAT(Contents(copy), ElementsAre(1, 2, 3, 4));
}

TEST(NCDynamicVector, KeepsItsElementsOnlyUntilItReallocates) {
    TNCDynamicVector<int> vector(3);
    std::iota(vector.begin(), vector.end(), 1);
    // Shrinking with false keeps the storage, so growing back to 3 uncovers the old numbers. Size
    // 4 no longer fits, and the new storage starts at zero.
    vector.SetSize(0, false);
    vector.SetSize(3, false);
    EXPECT_THAT(Contents(vector), ElementsAre(1, 2, 3));
    vector.SetSize(4, false);
    EXPECT_THAT(Contents(vector), ElementsAre(0, 0, 0, 0));
}

}  // namespace
}  // namespace Quarn::Core
