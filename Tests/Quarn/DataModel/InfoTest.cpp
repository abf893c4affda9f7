/*
 * Checks the descriptors of parameters, curves, surfaces, strings and products: which edits raise
 * an event, what a copy carries over and how long it lives. Most tests attach an event counter,
 * make edits and compare the count. MakeMode and ExpectMode form a pair, one building a descriptor
 * with a distinct value in each field and the other checking that a copy kept them all.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "Quarn/DataModel/CaptureObject.h"
#include "Quarn/DataModel/Info/ProductInfo.h"
#include "Quarn/Math/LibraryFunction.h"
#include "Tests/Support/EventCounter.h"

namespace Quarn::DataModel::Objects {
namespace {

using Testing::CEventCounter;

CParamInfo MakeMode() {
    // The arguments run minimum, type, maximum, default. The texts are numbered from 1, so 2 reads
    // "Mid".
    CParamInfo info("Mode", 1, EParamType::Integer, 3, 2, "st", std::make_unique<CEnumToText>(1, "Low;Mid;High"));
    info.StoreComment("How much");
    return info;
}

void ExpectMode(const IConstParamInfo& info) {
    EXPECT_STREQ(info.GetName(), "Mode");
    EXPECT_STREQ(info.GetComment(), "How much");
    EXPECT_STREQ(info.GetUnit(), "st");
    EXPECT_EQ(info.GetType(), EParamType::Integer);
    EXPECT_EQ(info.GetMin(), 1);
    EXPECT_EQ(info.GetDefault(), 2);
    EXPECT_EQ(info.GetMax(), 3);
    EXPECT_EQ(info.GetValueToText().GetText(2).View(), "Mid");
}

TEST(ParamInfo, ShowsDecimalsOnlyForContinuousTypes) {
    // Indexed by the numeric value of EParamType, so the order of the enumerators matters here.
    // Types without decimals round 0.75 to "1".
    const char* const texts[] = {"1", "1", "0.75", "1", "0.75"};
    for (int code = 0; code < 5; ++code) {
        const CParamInfo info("", 0, static_cast<EParamType>(code), 1, 0);
        EXPECT_EQ(info.GetValueToText().GetText(0.75f).View(), texts[code]) << code;
    }
}

TEST(ParamInfo, ComparesNumbersButNotTexts) {
    CParamInfo info = MakeMode();
    CEventCounter changes(info.GetEventProvider());
    info.SetMin(1);
    info.SetDefault(2);
    info.SetMax(3);
    info.SetType(EParamType::Integer);
    // StoreName changes the name without an event, which is why the count is still 0 while the
    // name reads "Other" further down.
    info.StoreName("Other");
    EXPECT_EQ(changes.TakeCount(), 0);

    // NaN differs from itself, so the comparison that suppresses equal numbers lets both calls
    // through.
    info.SetMax(NAN);
    info.SetMax(NAN);
    EXPECT_EQ(changes.TakeCount(), 2);

    // The argument points at the descriptor's own name, so the setter must not discard the old
    // text before it has read the new one.
    info.SetName(info.GetName());
    info.SetComment("How much");
    info.SetUnit(nullptr);
    EXPECT_EQ(changes.TakeCount(), 3);
    EXPECT_STREQ(info.GetName(), "Other");
    EXPECT_EQ(info.GetUnit(), nullptr);
}

TEST(ParamInfo, CopiesOutliveTheirSourceAndNotifyOnce) {
    auto source = std::make_unique<CParamInfo>(MakeMode());
    const CParamInfo constructed(*source);
    CParamInfo assigned;
    CEventCounter changes(assigned.GetEventProvider());
    assigned.CopyFrom(*source);
    // Destroying the source shows that the copies own their texts and their value converter.
    source.reset();
    // Copying onto itself must keep the contents; it still raises an event, the second of the two
    // counted below.
    assigned.CopyFrom(assigned);

    ExpectMode(constructed);
    ExpectMode(assigned);
    EXPECT_EQ(changes.GetCount(), 2);
}

TEST(CurveInfo, DefaultCurveFollowsTheYDefaultUntilOneIsSet) {
    CCurveInfo info("Level", CParamInfo(), MakeMode());
    CEventCounter changes(info.GetEventProvider());
    // Without a curve of its own, the descriptor returns a constant at the Y default, so the
    // argument 9 does not matter.
    EXPECT_EQ(info.GetDefaultCurve().GetValue(9), 2);
    info.EditYInfo().SetDefault(3);
    EXPECT_EQ(info.GetDefaultCurve().GetValue(9), 3);

    info.SetDefaultCurve(Math::CIdentityFunction::GetInstance());
    // Hands the descriptor its own curve, which has to survive being replaced by itself.
    info.SetDefaultCurve(info.GetDefaultCurve());
    // The identity curve gives 9 for 9, where a curve that still followed the Y default would give
    // 3.
    EXPECT_EQ(CCurveInfo(info).GetDefaultCurve().GetValue(9), 9);
    EXPECT_EQ(changes.GetCount(), 1);
}

TEST(CurveInfo, CopyNotifiesOnceAndGoesOnFollowingItsAxes) {
    CCurveInfo info;
    CEventCounter changes(info.GetEventProvider());
    info.CopyFrom(CCurveInfo("Level", CParamInfo(), MakeMode()));
    EXPECT_EQ(changes.TakeCount(), 1);
    EXPECT_STREQ(info.GetName(), "Level");
    ExpectMode(info.GetYInfo());

    info.EditYInfo().SetDefault(3);
    EXPECT_EQ(changes.TakeCount(), 1);
    // The copy took over the source's curve, constant at 2, so the later Y default of 3 does not
    // move it.
    EXPECT_EQ(info.GetDefaultCurve().GetValue(0), 2);
}

// A table of descriptors is built once and copied by every new core, whatever its thread. Two readers that walk
// through many new tables side by side must each find the same default curve in each.
TEST(CurveInfo, GivesReadersOnTwoThreadsOneDefaultCurve) {
    // A clash between the readers depends on timing, so a large number of fresh tables gives it
    // many chances to show.
    constexpr std::size_t kTables = 20000;
    std::vector<std::unique_ptr<CCurveInfo>> tables;
    for (std::size_t i = 0; i < kTables; ++i) {
        tables.push_back(std::make_unique<CCurveInfo>("Level", CParamInfo(), MakeMode()));
    }

    std::atomic<bool> go = false;
    const auto read = [&](std::vector<const Math::IFunction*>& seen) {
        // Both readers wait here, so that they start on the first table at nearly the same time.
        while (!go) {
        }
        // Addresses are collected, not values: two equal curves at different addresses would still
        // be a failure. The const access is the one that readers on several threads share.
        for (const auto& table : tables) seen.push_back(&std::as_const(*table).GetDefaultCurve());
    };
    std::vector<const Math::IFunction*> seenHere;
    std::vector<const Math::IFunction*> seenThere;
    // Reserved in advance so that no reallocation slows one reader and lets the two drift apart.
    seenHere.reserve(kTables);
    seenThere.reserve(kTables);
    std::thread there(read, std::ref(seenThere));
    go = true;
    read(seenHere);
    // The other thread's results may be read only after the join.
    there.join();

    int parted = 0;
    for (std::size_t i = 0; i < kTables; ++i) {
        // A later call must return the same object too, so that a reference handed out earlier
        // stays the current one.
        const Math::IFunction* const kept = &std::as_const(*tables[i]).GetDefaultCurve();
        if (seenHere[i] != kept || seenThere[i] != kept) ++parted;
    }
    EXPECT_EQ(parted, 0);
}

TEST(SurfaceInfo, CopyNotifiesOnceAndGoesOnFollowingItsAxes) {
    CSurfaceInfo source;
    source.EditZInfo().CopyFrom(MakeMode());
    CSurfaceInfo info;
    CEventCounter changes(info.GetEventProvider());
    info.CopyFrom(source);
    EXPECT_EQ(changes.TakeCount(), 1);
    ExpectMode(CSurfaceInfo(info).GetZInfo());

    // Each axis passes its own edit on to the surface descriptor, so three edits give three
    // events.
    for (CParamInfo* axis : {&info.EditXInfo(), &info.EditYInfo(), &info.EditZInfo()}) axis->SetMax(7);
    EXPECT_EQ(changes.TakeCount(), 3);
}

TEST(StringInfo, IsNeverNullAndCopiesWithOneEvent) {
    CStringInfo source("Title");
    source.SetDefault("untitled");
    CStringInfo info;
    EXPECT_STREQ(info.GetName(), "");
    EXPECT_STREQ(info.GetDefault(), "");

    CEventCounter changes(info.GetEventProvider());
    info.CopyFrom(source);
    EXPECT_STREQ(info.GetName(), "Title");
    EXPECT_STREQ(info.GetDefault(), "untitled");
    EXPECT_EQ(changes.GetCount(), 1);
}

TEST(ProductInfo, CopyKeepsEachTextInItsPlace) {
    const CProductInfo source("Name", "1.5", nullptr, "Comment");
    const CProductInfo info(source);
    EXPECT_STREQ(info.GetName(), "Name");
    EXPECT_STREQ(info.GetVersion(), "1.5");
    EXPECT_EQ(info.GetCopyright(), nullptr);
    EXPECT_STREQ(info.GetComment(), "Comment");
}

}  // namespace
}  // namespace Quarn::DataModel::Objects
