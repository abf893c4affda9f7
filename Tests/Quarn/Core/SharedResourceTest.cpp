/*
 * Follows one clone through two handles that share it: copying adds a reference, and the clone
 * lives until the last reference goes.
 */
#include "Quarn/Core/SharedResource.h"

#include <gtest/gtest.h>

#include "Tests/Support/Cloneable.h"
#include "Tests/Support/EventCounter.h"

namespace Quarn::Core {
namespace {

TEST(SharedResource, AnnouncesEachReferenceAndGoesWithTheLast) {
    const Testing::CCloneable original;
    CSharedResource<Testing::CCloneable> first(original.Clone());
    const Testing::CEventCounter changes(first.GetChangedEvent());
    auto second = first;
    EXPECT_EQ(first.GetReferenceCount(), 2);
    first.Release();
    EXPECT_EQ(original.CountAlive(), 2);
    // The first handle is already released, so assigning it drops the last reference and deletes
    // the clone. Copy, release and assignment together account for the three announcements.
    second = first;
    EXPECT_EQ(original.CountAlive(), 1);
    EXPECT_EQ(changes.GetCount(), 3);
}

}  // namespace
}  // namespace Quarn::Core
