/*
 * Builds functions out of other functions, evaluates them at a few points and compares the results
 * with values worked out by hand. Aggregates are assembled through Of, while combinations,
 * compositions and proxies are made directly from their parts. The storage cases write an object
 * to XML, swap one element for a broken one and read it back, which pins down both the reported
 * failure and what the object computes afterwards.
 */
#include <gtest/gtest.h>

#include <optional>

#include "Quarn/Math/Aggregates.h"
#include "Quarn/Math/Combinations.h"
#include "Quarn/Math/Constants.h"
#include "Quarn/Math/LibraryFunction.h"
#include "Tests/Support/Heap.h"
#include "Tests/Support/StoredForms.h"

namespace Quarn::Math {
namespace {

using namespace FunctionsLibrary;
using namespace Testing;

/// An aggregate of constants, and of null entries where there is no value.
template <class Aggregate>
Aggregate Of(std::initializer_list<std::optional<float>> values) {
    // The count comes first because it makes the entries that SetFunction then fills. An empty
    // optional leaves its entry null, and the index still advances so that later values keep their
    // places.
    Aggregate aggregate;
    aggregate.SetCount(static_cast<int>(values.size()));
    for (int index = 0; const auto& value : values) {
        if (value) aggregate.SetFunction(index, std::make_unique<CConstantFunction>(*value));
        ++index;
    }
    return aggregate;
}

TEST(FunctionsOperation, FoldsFromTheLeftAndSkipsNullEntriesButTheFirst) {
    EXPECT_EQ(Of<TFunctionsOperation<&Sum>>({}).GetValue(1), 0);
    // (10 - 3) - 2 is 5, whereas folding from the right would give 10 - (3 - 2) = 9.
    EXPECT_EQ(Of<TFunctionsOperation<&Difference>>({10, 3, 2}).GetValue(1), 5);
    // A null first entry counts as 0, hence 0 - 3 - 2 = -5. If it were skipped, the result would
    // be 3 - 2 = 1.
    EXPECT_EQ(Of<TFunctionsOperation<&Difference>>({{}, 3, 2}).GetValue(1), -5);
    EXPECT_EQ(Of<TFunctionsOperation<&Division>>({4}).GetValue(1), 4);
    EXPECT_EQ(Of<TFunctionsOperation<&Product>>({4, {}, 2}).GetValue(1), 8);
}

TEST(FunctionsAggregate, DeletesWhatItOwnsAndClonesWhatItBorrows) {
    CConstantFunction borrowed(3);
    const auto blocks = CountLiveBlocks();
    {
        auto sum = Of<TFunctionsOperation<&Sum>>({1, 2, 4});
        sum.SetFunction(1, Core::TOwnership<const IFunction>(borrowed));
        // Index 3 lies just past the three entries. Whatever the aggregate does with it, the
        // function handed over must be freed, or the block count at the end would differ.
        sum.SetFunction(3, std::make_unique<CConstantFunction>(100.0f));
        sum.SetCount(2);
        const auto clone = sum.Clone();
        // Changing the lent constant after cloning tells the two apart: the sum still refers to it
        // and gives 1 + 5 = 6, while the clone holds its own 3 and gives 1 + 3 = 4.
        borrowed.SetValue(5);
        EXPECT_EQ(sum.GetValue(0), 6);
        EXPECT_EQ(clone->GetValue(0), 4);
    }
    EXPECT_EQ(CountLiveBlocks(), blocks);
}

TEST(FunctionsAggregate, StoresNullEntriesAndIsEmptyAfterAFailedRead) {
    const std::string xml = ToXml(Of<CFunctionsComposition>({2, {}}));
    EXPECT_EQ(xml,
              "<functions><itemCount>2</itemCount><item0><isNull>0</isNull>"
              "<type>{72E2E475-5248-41cb-BBE2-9E1F1E4BAF30}</type><content><value>2</value></content></item0>"
              "<item1><isNull>1</isNull></item1></functions>");

    CFunctionsComposition read;
    ASSERT_TRUE(FromXml(read, xml));
    EXPECT_EQ(read.GetCount(), 2);
    EXPECT_EQ(read.GetValue(7), 2);

    // One unreadable entry empties the whole aggregate, and an empty composition returns its
    // argument, so 7 comes back as 7.
    EXPECT_FALSE(FromXml(read, WithValue(xml, "item1", kStoredUnknown)));
    EXPECT_EQ(read.GetCount(), 0);
    EXPECT_EQ(read.GetValue(7), 7);
}

TEST(JoinedFunctions, AJointBelongsToThePieceBelowAndIsNotStored) {
    auto joined = Of<CJoinedFunctions>({1, 2, 3});
    joined.SetJoint(0, -1);
    joined.SetJoint(1, 1);
    // The third joint lies above the last piece and must not disturb the lookup.
    joined.SetJoint(2, 5);
    const auto clone = joined.Clone();
    for (const auto& [x, piece] : {std::pair{-1.0f, 1}, {-0.999f, 2}, {1.0f, 2}, {1.001f, 3}, {NAN, 1}}) {
        EXPECT_EQ(clone->GetValue(x), piece) << x;
    }
    // Without joints the first piece covers the whole axis, so even 9 gives 1.
    EXPECT_EQ(StoreAndRestore<IFunction>(joined)->GetValue(9), 1);

    // Reading replaces the pieces, but the joints set above still apply. So -9 falls to the single
    // piece left, and 9 lies beyond a joint with no piece behind it, which gives 0.
    ASSERT_TRUE(FromXml(joined, ToXml(Of<CJoinedFunctions>({4}))));
    EXPECT_EQ(joined.GetValue(-9), 4);
    EXPECT_EQ(joined.GetValue(9), 0);
}

TEST(Combinations, AMemberThatIsNullOrUnreadableBecomesItsDefaultAndFailsTheRead) {
    const CFunctionsCombination product(std::make_unique<CConstantFunction>(10.0f),
                                        std::make_unique<TFunction<&Square>>(),
                                        std::make_unique<TBinaryFunction<&Product>>());
    const std::string xml = ToXml(product);
    for (const std::string& broken : {kStoredNull, kStoredUnknown, std::string()}) {
        // Intact, the combination gives 10 * 2² = 40 at 2. A broken func1 or func2 becomes the
        // identity, giving 2 * 4 = 8 or 10 * 2 = 20, and a broken combineFunction becomes the
        // mean, (10 + 4) / 2 = 7.
        for (const auto& [member, value] : {std::pair{"func1", 8}, {"func2", 20}, {"combineFunction", 7}}) {
            CFunctionsCombination read = product;
            EXPECT_FALSE(FromXml(read, WithValue(xml, member, broken)));
            EXPECT_EQ(read.GetValue(2), value) << member << broken;
        }
    }
}

TEST(Combinations, CompositionsAndProxiesFallBackLikewise) {
    const auto square = [] { return std::make_unique<TFunction<&Square>>(); };

    CConstantComposition constant(square(), std::make_unique<CConstant>(3.0f));
    EXPECT_FALSE(FromXml(constant, WithValue(ToXml(constant), "function", kStoredNull)));
    EXPECT_EQ(constant.GetValue(), 3);
    // The function is already the identity after the failed read above, and the missing constant
    // becomes 0.
    EXPECT_FALSE(FromXml(constant, WithValue(ToXml(constant), "constFunction", kStoredNull)));
    EXPECT_EQ(constant.GetValue(), 0);

    CBinaryFunctionComposition surface(square(), std::make_unique<TBinaryFunction<&Sum>>());
    EXPECT_FALSE(FromXml(surface, WithValue(ToXml(surface), "binaryFunction", kStoredNull)));
    // The mean replaces the sum, so the square is taken of (2 + 4) / 2 = 3.
    EXPECT_EQ(surface.GetValue(2, 4), 9);

    CFunctionProxy proxy;
    proxy.SetFunction(square());
    EXPECT_FALSE(FromXml(proxy, WithValue(ToXml(proxy), "value", kStoredNull)));
    EXPECT_EQ(proxy.GetValue(5), 5);
}

}  // namespace
}  // namespace Quarn::Math
