/*
 * Fills lookup tables of the nearest, linear and spline kinds and checks what they return inside,
 * at and beyond their range. Single reads serve as the reference for bulk reads, which must agree
 * with them in every bit. Other cases cover partial filling, rejected stored data and the two
 * circular forms, whose offsets are set by reading XML text put together here.
 */
#include "Quarn/Math/LUTFunction.h"

#include <gmock/gmock.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <vector>

#include "Tests/Support/StoredForms.h"

namespace Quarn::Math {
namespace {

using namespace Testing;
using testing::ElementsAre;

/// Value i lies at x = i.
template <class Table>
TLUTFunction<Table> Over(const std::vector<float>& values) {
    TLUTFunction<Table> function;
    // The size is converted to float before 1 is subtracted, so an empty list gives a maximum of
    // -1 instead of a huge unsigned number.
    function.GetTable().SetMax(static_cast<float>(values.size()) - 1);
    function.GetTable().SetValues(values);
    return function;
}

TEST(LUTFunction, InterpolatesWithinItsRangeAndHoldsItsEndsOutside) {
    const auto nearest = Over<CNearestTable>({0, 1, 10});
    const auto linear = Over<CLinearTable>({0, 1, 10});
    const auto spline = Over<CSplineTable>({0, 1, 10});
    const struct {
        // Nearest rounds a tie upwards, so 0.5 gives the value at 1. The spline figures fit a
        // cubic with slope 0 at both ends and 1.8 at the middle point, the harmonic mean 2 * 1 * 9
        // / (1 + 9) of its neighbouring slopes. At 0.5 that makes 0.5 + (0 - 1.8) / 8 = 0.275. NAN
        // reads the first value.
        float x, nearest, linear, spline;
    } cases[] = {{-1, 0, 0, 0},   {0.25f, 0, 0.25f, 0.071875f}, {0.5f, 1, 0.5f, 0.275f}, {1, 1, 1, 1},
                 {2, 10, 10, 10}, {1.5f, 10, 5.5f, 5.725f},     {INFINITY, 10, 10, 10},  {NAN, 0, 0, 0}};
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.x);
        EXPECT_EQ(nearest.GetValue(expected.x), expected.nearest);
        EXPECT_EQ(linear.GetValue(expected.x), expected.linear);
        EXPECT_NEAR(spline.GetValue(expected.x), expected.spline, 1e-6);
    }
    // The middle point is a peak, where the slope is 0 as at the ends, so halfway along x lies
    // exactly halfway up.
    EXPECT_EQ(Over<CSplineTable>({0, 1, 0}).GetValue(0.5f), 0.5f);
    EXPECT_EQ(Over<CSplineTable>({7}).GetValue(3), 7);
    EXPECT_EQ(Over<CNearestTable>({}).GetValue(0), 0);
}

TEST(LUTFunction, ReadsManyArgumentsBitForBitAsItReadsEachOne) {
    // Forwards, backwards and at random, so that neighbours share segments and also leave them.
    std::vector<float> x;
    // The run starts below 0 and ends above 5, the largest x among the tables used below, so both
    // held ends are covered too.
    for (float at = -1.5f; at < 7.5f; at += 0.0137f) x.push_back(at);
    for (float at = 7.5f; at > -1.5f; at -= 0.31f) x.push_back(at);
    for (const float odd : {2.5f, 0.0f, 5.0f, 5.0f, 4.99999f, -0.0f, INFINITY, NAN, 1.0f, -INFINITY, 3.25f}) {
        x.push_back(odd);
    }
    const auto check = [&](const IFunction& function, const char* name) {
        std::vector<float> values(x.size());
        function.GetValues(x, values);
        std::vector<float> inPlace = x;
        // Source and destination are the same buffer here, so a bulk read must not use an argument
        // after its result has overwritten it.
        function.GetValues(inPlace, inPlace);
        int differences = 0;
        for (std::size_t i = 0; i < x.size(); ++i) {
            const float expected = function.GetValue(x[i]);
            // Comparing bits also tells -0.0 from 0.0 and lets equal NANs match. Differences are
            // counted so that a broken table reports one failure instead of hundreds.
            differences += std::bit_cast<std::uint32_t>(values[i]) != std::bit_cast<std::uint32_t>(expected);
            differences += std::bit_cast<std::uint32_t>(inPlace[i]) != std::bit_cast<std::uint32_t>(expected);
        }
        EXPECT_EQ(differences, 0) << name << " of " << function.GetTypeId();
    };
    const std::vector<float> tables[] = {{}, {7}, {0, 1}, {0.3f, -1, 2, 2, 0.5f, 4}};
    for (const auto& values : tables) {
        check(Over<CNearestTable>(values), "nearest");
        check(Over<CLinearTable>(values), "linear");
        check(Over<CSplineTable>(values), "spline");
    }
}

TEST(LUTFunction, CanBeFilledPointByPointOrInRuns) {
    const std::function<void(CSplineTable&)> fillers[] = {
        [](CSplineTable& table) {
            table.SetValue(1, 9);
            table.SetValue(2, 5);
        },
        [](CSplineTable& table) {
            const float run[] = {9, 5};
            table.SetValuesAt(1, run);
        },
    };
    for (const auto& fill : fillers) {
        CSplineTable table;
        // Three points over -1 to 1 lie at -1, 0 and 1. The fillers set the last two, and the
        // first keeps the 0 that SetCount gave it.
        table.SetMin(-1);
        table.SetMax(1);
        table.SetCount(3);
        fill(table);
        EXPECT_THAT(table.GetValues(), ElementsAre(0, 9, 5));
        // Halfway only when the curve ends flat, for which the guards must have followed the last value.
        EXPECT_EQ(table.GetValue(0.5f), 7);

        // A run short of the end leaves the guards.
        const float start[] = {3};
        table.SetValuesAt(0, start);
        EXPECT_THAT(table.GetValues(), ElementsAre(3, 9, 5));
        EXPECT_EQ(table.GetValue(0.5f), 7);
    }
}

TEST(LUTFunction, KeepsItsValuesWhenTheStoredCountIsWrong) {
    const std::string xml = ToXml(Over<CSplineTable>({1, 2}));
    EXPECT_EQ(xml, "<table><min>0</min><max>1</max><valuesCount>2</valuesCount><values>AACAPwAAAEA=</values></table>");

    auto read = Over<CSplineTable>({7, 8, 9});
    // 1073741826 floats of four bytes take 2 to the power of 32 plus 8 bytes. Cut to 32 bits that
    // is 8, just the size of the two stored values, so a size check done in 32 bits would let this
    // count pass.
    for (const char* count : {"3", "-2", "1073741826"}) {
        EXPECT_FALSE(FromXml(read, WithValue(xml, "valuesCount", count))) << count;
        EXPECT_THAT(read.GetTable().GetValues(), ElementsAre(7, 8, 9));
    }
    EXPECT_TRUE(FromXml(read, xml));
    EXPECT_EQ(read.GetValue(0.5f), 1.5f);
}

TEST(CircularLUTFunction, RotatesByValuesAndStaysInsideForAnyOffset) {
    const std::string table = ToXml(Over<CSplineTable>({10, 20, 30, 40}));
    const struct {
        std::string offset;
        float x, value;
    } cases[] = {{"2", 0, 30}, {"2", 1, 40}, {"2", 1.5f, 40}, {"2", 2, 10}, {"2147483647", 1, 40}, {"-9999", 1, 10}};
    // With offset 2, x = 2 reaches position 4, which wraps to the first value, while x = 1.5
    // reaches 3.5, past the last point but not yet wrapped, and holds 40. Huge offsets are not
    // reduced modulo 4: they end at the held value on their side, 40 above and 10 below, where a
    // full modulo would give 10 and 30.
    for (const auto& [offset, x, value] : cases) {
        TCircularLUTFunction<CSplineTable> circular;
        ASSERT_TRUE(FromXml(circular, table + "<offset>" + offset + "</offset>"));
        EXPECT_EQ(StoreAndRestore<IFunction>(circular)->GetValue(x), value) << offset << ' ' << x;
    }
}

TEST(CircularLUTFunction, TheDeprecatedFormRotatesAlongX) {
    TDeprecatedCircularLUTFunction<CSplineTable> circular;
    ASSERT_TRUE(FromXml(circular, ToXml(Over<CSplineTable>({10, 20, 30, 40})) + "<offsetValue>1.5</offsetValue>"));
    const auto restored = StoreAndRestore<IFunction>(circular);
    // 0.5 + 1.5 is position 2, which holds 30.
    EXPECT_EQ(restored->GetValue(0.5f), 30);
    // 2.5 + 1.5 is 4, which wraps by the width of the x range, 3, and not by the count of 4.
    // Position 1 holds 20.
    EXPECT_EQ(restored->GetValue(2.5f), 20);
}

}  // namespace
}  // namespace Quarn::Math
