/*
 * Follows clones through holders that may own or merely borrow their object. The number of living
 * objects, original included, shows whether something was deleted too early or not at all.
 */
#include "Quarn/Core/Ownership.h"

#include <gtest/gtest.h>

#include "Tests/Support/Cloneable.h"

namespace Quarn::Core {
namespace {

using Testing::CCloneable;

TEST(Ownership, DeletesOnlyWhatItStillOwns) {
    CCloneable original;
    TOwnership<CCloneable> holder = original.Clone();
    // Resetting to the object already held keeps the ownership despite the false; the clone is
    // deleted later, when moved takes another object.
    holder.Reset(holder.Get(), false);
    TOwnership<const CCloneable> moved = std::move(holder);
    EXPECT_EQ(original.CountAlive(), 2);

    moved = TOwnership<const CCloneable>(original);
    // Here moved only borrows the original, which lives on the stack and must not be deleted.
    moved.Reset();
    EXPECT_EQ(original.CountAlive(), 1);

    const std::unique_ptr<CCloneable> handedOn(TOwnership<CCloneable>(original.Clone()).Disown());
    EXPECT_EQ(original.CountAlive(), 2);
}

TEST(OwnershipWithClone, CopiesOwnACloneEvenOfABorrowedObject) {
    CCloneable original{3};
    const TOwnershipWithClone<const CCloneable> borrowed(original);
    // Copying a borrower makes a clone that the copy owns, so the later change to 4 does not reach
    // it.
    TOwnershipWithClone<const CCloneable> copy = borrowed;
    original.value = 4;
    EXPECT_EQ(copy->value, 3);

    const TOwnershipWithClone<const CCloneable> empty;
    copy = empty;
    EXPECT_FALSE(copy);
    EXPECT_EQ(original.CountAlive(), 1);
}

}  // namespace
}  // namespace Quarn::Core
