/*
 * Records points in histories of single values and of whole curves, then asks for the past at an
 * offset from the newest point. Between two points the results are blended, and from the oldest
 * point back the default is given. Points live in a ring whose size is a power of two, so many
 * cases overfill it or store it and read it back. Others measure the heap, to show that copies
 * share their past and that held bytes can be bounded.
 */
#include "Quarn/Math/SweptFunctions.h"

#include <gmock/gmock.h>

#include "Quarn/Math/Constants.h"
#include "Quarn/Math/LUTFunction.h"
#include "Quarn/Math/LibraryFunction.h"
#include "Tests/Support/Heap.h"
#include "Tests/Support/StoredForms.h"
#include "Tests/Support/SystemResources.h"

namespace Quarn::Math {
namespace {

using namespace Testing;

// Differs from 0, which a history without a default of its own returns, so the two cannot be
// confused.
constexpr float kDefault = -1;

/// Each value is ten times its time.
CSweptValues Record(int pointsCount, std::initializer_list<float> times) {
    // The ring must be sized before the first point, since AddPoint refuses points while there is
    // none.
    CSweptValues history;
    history.SetDefaultValue(kDefault);
    history.SetPointsCount(pointsCount);
    for (const float time : times) EXPECT_TRUE(history.AddPoint(time, 10 * time));
    return history;
}

TEST(SweptValues, BlendsBetweenPointsAndGivesTheDefaultFromTheOldestBack) {
    const auto history = StoreAndRestore<IFunction>(Record(4, {1, 2, 3}));
    // Offsets count from the newest point, at time 3. So -0.5 means time 2.5 and gives 25, and a
    // positive offset holds the newest value. At -2 the oldest point itself is reached, which
    // already gives the default: that point serves just for blending with the next one.
    const std::pair<float, float> cases[] = {{7, 30},     {0, 30},        {-0.5f, 25},           {-1, 20},
                                             {-1.5f, 15}, {-2, kDefault}, {-INFINITY, kDefault}, {NAN, kDefault}};
    for (const auto& [offset, value] : cases) EXPECT_EQ(history->GetValue(offset), value) << offset;

    EXPECT_EQ(Record(4, {}).GetValue(0), kDefault);
    // A lone point is both newest and oldest, and at offset 0 it still gives its value.
    EXPECT_EQ(Record(4, {1}).GetValue(0), 10);
    EXPECT_EQ(Record(4, {1}).GetValue(-0.1f), kDefault);
}

TEST(SweptValues, FindsUnevenPointsInARingThatHasWrapped) {
    CSweptValues history = Record(8, {-2, -1});
    // Ten points go into eight slots, so those at -2 and -1 are overwritten and time 0 is the
    // oldest left. Offset -26 means time 74, halfway between 50 and 98, hence (2500 + 9604) / 2 =
    // 6052. The uneven gaps mean that a slot cannot be computed from the time alone.
    for (const float time : {0.f, 1.f, 2.f, 3.f, 50.f, 98.f, 99.f, 100.f}) history.AddPoint(time, time * time);
    const std::pair<float, float> cases[] = {{-97.5f, 6.5f}, {-99.5f, 0.5f}, {-26, 6052}, {-100.5f, kDefault}};
    for (const auto& [offset, value] : cases) EXPECT_FLOAT_EQ(history.GetValue(offset), value) << offset;
}

TEST(SweptValues, SizesItsRingToAPowerOfTwo) {
    // The mask is the ring size less one. A count of 100 gives 128 slots and mask 127, a count of
    // 1 gives two slots, and zero or less gives a single slot.
    for (const auto& [count, mask] : {std::pair{-5, "0"}, {0, "0"}, {1, "1"}, {3, "3"}, {4, "3"}, {100, "127"}}) {
        EXPECT_THAT(ToXml(Record(count, {})), testing::HasSubstr("<mask>" + std::string(mask) + "</mask>"));
    }
    // The next power of two above INT_MAX does not fit in an int, yet the ring must still take a
    // point and return it.
    EXPECT_EQ(Record(INT_MAX, {1}).GetValue(0), 10);
}

TEST(SweptValues, RefusesAPointThatIsNotNewerOrHasNoRing) {
    CSweptValues history = Record(4, {1, 2});
    // NAN is refused like an old time. Once in the ring it would break the ascending order of
    // times that a lookup needs.
    for (const float time : {2.0f, 1.5f, NAN}) EXPECT_FALSE(history.AddPoint(time, 99));
    EXPECT_EQ(history.GetValue(0), 20);
    EXPECT_FALSE(CSweptValues().AddPoint(1, 1));
}

TEST(SweptValues, ComesBackFromTheStoredFormOfAnUnsizedOrOneSlotRing) {
    CSweptValues unsized;
    unsized.SetDefaultValue(kDefault);
    const auto restoredUnsized = StoreAndRestore<IFunction>(unsized);
    ASSERT_TRUE(restoredUnsized);
    EXPECT_EQ(restoredUnsized->GetValue(0), kDefault);

    // A count of 0 makes a ring of one slot, unlike a history whose count was never set. The
    // second point replaces the first, so there is nothing to blend with and -0.5 gives the
    // default.
    auto restored = StoreAndRestore<IFunction>(Record(0, {1, 2}));
    ASSERT_TRUE(restored);
    auto& oneSlot = dynamic_cast<CSweptValues&>(*restored);
    EXPECT_EQ(oneSlot.GetValue(0), 20);
    EXPECT_EQ(oneSlot.GetValue(-0.5f), kDefault);
    EXPECT_TRUE(oneSlot.AddPoint(3, 30));
    EXPECT_EQ(oneSlot.GetValue(0), 30);
}

TEST(SweptValues, RejectsAStoredRingThatContradictsItself) {
    const std::string xml = ToXml(Record(4, {1, 2, 3}));
    // Four slots mean mask 3, an index from 0 to 3 and at most four points. Each pair breaks one
    // of these rules or the count of stored values, and leaves the rest of the text intact.
    const std::pair<const char*, const char*> faults[] = {{"mask", "7"},          {"currentIndex", "4"},
                                                          {"currentIndex", "-1"}, {"pointsCount", "5"},
                                                          {"pointsCount", "-1"},  {"valueCount", "2"}};
    for (const auto& [name, value] : faults) {
        SCOPED_TRACE(name);
        CSweptValues read;
        EXPECT_FALSE(FromXml(read, WithValue(xml, name, value)));
        // A failed read leaves a history with no ring: it returns 0 and refuses new points.
        EXPECT_EQ(read.GetValue(0), 0);
        EXPECT_FALSE(read.AddPoint(9, 9));
    }

    const std::string unsized = ToXml(CSweptValues());
    // Without a ring there is no slot to point at, so even index 0 contradicts the rest.
    for (const auto& [name, value] : {std::pair{"mask", "1"}, {"currentIndex", "0"}, {"pointsCount", "1"}}) {
        CSweptValues read;
        EXPECT_FALSE(FromXml(read, WithValue(unsized, name, value))) << name;
    }

    CSweptValues wrongRate;
    // A senseless rate does not fail the read, and the point is still found from the stored times.
    ASSERT_TRUE(FromXml(wrongRate, WithValue(xml, "pointsPerSecond", "-1e30")));
    EXPECT_EQ(wrongRate.GetValue(-1.5f), 15);
}

TEST(SweptValues, SharesItsPastWithItsCopiesWhichStayAsTheyWere) {
    // A copy at each point of a ring of 65,536, half a megabyte: a thousand whole copies would hold 512 MB.
    CSweptValues history = Record(1 << 16, {});
    for (int time = 1; time <= 1000; ++time) history.AddPoint(static_cast<float>(time), static_cast<float>(time));
    std::vector<std::unique_ptr<IFunction>> copies;
    const std::size_t before = Testing::MeasureHeap().bytes;
    for (int time = 1001; time <= 2000; ++time) {
        copies.push_back(history.Clone());
        history.AddPoint(static_cast<float>(time), static_cast<float>(time));
    }
    // Eight mebibytes for a thousand copies leave about 8 KB for each, far less than the ring
    // itself.
    EXPECT_LE(Testing::MeasureHeap().bytes - before, std::size_t{8} << 20);
    EXPECT_EQ(history.GetValue(0), 2000);
    EXPECT_EQ(copies[0]->GetValue(0), 1000);
    EXPECT_EQ(copies[0]->GetValue(-998.5f), 1.5f);
    // The last copy was taken just before time 2000 was added, so its newest point is 1999.
    EXPECT_EQ(copies[999]->GetValue(-1), 1998);
    // A copy that goes on by itself leaves the original as it was.
    auto& copy = dynamic_cast<CSweptValues&>(*copies[500]);
    // This copy ends at time 1500. Its next point and the original's point at 1501 both follow
    // 1500, so writing into shared storage would change the original, which the last line rules
    // out.
    EXPECT_TRUE(copy.AddPoint(5000, -7));
    EXPECT_EQ(copy.GetValue(0), -7);
    EXPECT_EQ(copy.GetValue(-3500), 1500);
    EXPECT_EQ(history.GetValue(-499), 1501);
}

TEST(SweptValues, TakesAPointWithoutAllocatingOnceItsRingIsFull) {
    CSweptValues history = Record(1024, {});
    for (int time = 1; time <= 2000; ++time) history.AddPoint(static_cast<float>(time), 1);
    const std::size_t before = Testing::CountAllocations();
    for (int time = 2001; time <= 5000; ++time) history.AddPoint(static_cast<float>(time), 2);
    EXPECT_EQ(Testing::CountAllocations(), before);
    // 1024 slots end at time 5000 and begin at 3977. Offset -1022 is the point after the oldest,
    // and -1023 is the oldest itself, where the default begins.
    EXPECT_EQ(history.GetValue(-1022), 2);
    EXPECT_EQ(history.GetValue(-1023), kDefault);
}

CSweptCurvesFunction RecordCurves() {
    CSweptCurvesFunction history;
    history.SetPointsCount(4);
    history.SetDefaultCurve(CConstantFunction(kDefault));
    history.AddPoint(1, CIdentityFunction());
    history.AddPoint(2, TFunction<&FunctionsLibrary::Square>());
    return history;
}

TEST(SweptCurves, BlendsTheValuesOfTwoCurves) {
    const auto history = StoreAndRestore(*RecordCurves().Clone());
    EXPECT_EQ(history->GetValue(0, 3), 9);
    // Halfway between the identity and the square at 3, (3 + 9) / 2 = 6.
    EXPECT_EQ(history->GetValue(-0.5f, 3), 6);
    EXPECT_EQ(history->GetValue(-1, 3), kDefault);
}

TEST(SweptCurves, CountsTheBytesOfTheCurvesThatItStillHolds) {
    const auto table = [](int count) {
        TLUTFunction<CLinearTable> curve;
        curve.GetTable().SetValues(std::vector<float>(static_cast<std::size_t>(count), 1.0f));
        return curve;
    };
    // Subtracting an empty table leaves just the values, 1000 floats of four bytes.
    EXPECT_EQ(GetHeldBytes(table(1000)) - GetHeldBytes(table(0)), 4000u);
    EXPECT_EQ(GetHeldBytes(CConstantFunction(2)), kSmallFunctionBytes);

    // The ring of four forgets the first two, and so the bytes of its largest.
    CSweptCurvesFunction history;
    history.SetPointsCount(4);
    CSweptCurvesFunction survivors;
    survivors.SetPointsCount(4);
    // The first two tables hold 8000 values and the four that remain hold 100. A byte count that
    // missed the forgotten curves would therefore be far too large.
    const int counts[] = {5000, 3000, 10, 20, 30, 40};
    for (int i = 0; i < 6; ++i) {
        history.AddPoint(static_cast<float>(i), table(counts[i]));
        if (i >= 2) survivors.AddPoint(static_cast<float>(i), table(counts[i]));
    }
    EXPECT_EQ(history.GetHeldBytes(), survivors.GetHeldBytes());
    const auto restored = StoreAndRestore<IBinaryFunction>(history);
    EXPECT_EQ(GetHeldBytes(*restored), history.GetHeldBytes());
    EXPECT_LT(history.GetHeldBytes(), GetHeldBytes(table(1000)));
}

TEST(SweptCurves, ForgetsItsOldestCurvesBeyondABoundAndFillsTheirSlotsAgain) {
    CSweptCurvesFunction history;
    history.SetDefaultCurve(CConstantFunction(kDefault));
    history.SetPointsCount(8);
    for (int time = 1; time <= 4; ++time) history.AddPoint(static_cast<float>(time), CConstantFunction(time));
    // Room for one curve less.
    const std::size_t bound = history.GetHeldBytes() - 1;
    for (int time = 5; time <= 10; ++time) {
        history.ForgetOldestBeyond(bound);
        EXPECT_EQ(history.GetPointsCount(), 3);
        history.AddPoint(static_cast<float>(time), CConstantFunction(time));
    }
    history.ForgetOldestBeyond(bound);
    EXPECT_LE(history.GetHeldBytes(), bound);
    const auto restored = StoreAndRestore<IBinaryFunction>(history);
    const IBinaryFunction& kept = history;
    for (const IBinaryFunction* past : {&kept, static_cast<const IBinaryFunction*>(restored.get())}) {
        EXPECT_EQ(past->GetValue(0, 0), 10);
        // Times 8, 9 and 10 are left, so -1.5 means 8.5, and at -2 the oldest is reached.
        EXPECT_EQ(past->GetValue(-1.5f, 0), 8.5f);
        EXPECT_EQ(past->GetValue(-2, 0), kDefault);
    }
}

TEST(SweptCurves, ComesBackFromTheStoredFormOfAnUnsizedOrOneSlotRing) {
    CSweptCurvesFunction unsized;
    unsized.SetDefaultCurve(CConstantFunction(kDefault));
    const auto restoredUnsized = StoreAndRestore<IBinaryFunction>(unsized);
    ASSERT_TRUE(restoredUnsized);
    EXPECT_EQ(restoredUnsized->GetValue(0, 3), kDefault);

    CSweptCurvesFunction oneSlot;
    oneSlot.SetPointsCount(0);
    oneSlot.AddPoint(1, CIdentityFunction());
    const auto restored = StoreAndRestore<IBinaryFunction>(oneSlot);
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->GetValue(0, 3), 3);
    // No default curve was set here, so 0 is given instead of kDefault.
    EXPECT_EQ(restored->GetValue(-0.5f, 3), 0);
}

TEST(SweptCurves, FailsToReadANullCurveWhereOneIsNeeded) {
    const std::string xml = ToXml(RecordCurves());
    CSweptCurvesFunction read;
    EXPECT_FALSE(FromXml(read, WithValue(xml, "defaultValue", kStoredNull)));
    // The read fails because of the null default, but the points are still taken over, and the
    // missing default counts as 0.
    EXPECT_EQ(read.GetValue(0, 3), 9);
    EXPECT_EQ(read.GetValue(-5, 3), 0);

    EXPECT_FALSE(FromXml(read, WithValue(xml, "value0", kStoredNull)));
    // With a null among the points nothing of the stored history stays in use. Intact data would
    // give 6 here, and the stored default would give -1.
    EXPECT_EQ(read.GetValue(-0.5f, 3), 0);
}

}  // namespace
}  // namespace Quarn::Math
