/*
 * Checks how a model's state is saved and restored, both through CState objects and through stored
 * XML. A typical test loads a small model from markup, changes it or hand-builds a state,
 * restores, and compares what the model then holds with what it would save again. The first tests
 * cover plain values, stored versions and nested or out-of-range counts. The middle ones cover the
 * budget for building collection items: a refused collection stays empty while its stored values
 * are held back, saved again, and handed to items built later. The last ones cover links and
 * captures that are active during a restore.
 */
#include "Quarn/SkinEngine/Model/SkinModelState.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <functional>
#include <map>

#include "Quarn/Math/Constants.h"
#include "Quarn/Serialization/MemDataObject.h"
#include "Quarn/SkinEngine/Model/ItemBudget.h"
#include "Tests/Support/EventCounter.h"
#include "Tests/Support/ModelFixture.h"
#include "Tests/Support/XmlText.h"

namespace Quarn::SkinEngine {
namespace {

using namespace DataModel;
using namespace Testing;

struct SkinModelState : testing::Test, CModelFixture {};

// The defaults 1, 2 and "three" differ from the values the test stores (5, 6 and "seven"), so an
// object that a restore skipped shows up at once. The formula parameter depends on p and takes
// part in the save and the load without being compared.
constexpr const char* kValues = R"(
    <PARAM id="p" max="9" default="1" persistent="true"/><CURVE id="c" y_default="2" persistent="true"/>
    <STRING id="s" default="three" persistent="true"/><FORMULA_PARAM id="f" formula="p" persistent="true"/>)";

TEST_F(SkinModelState, CarriesValuesToAnotherModelAndResetsWhatItLacks) {
    ASSERT_TRUE(Load(kValues));
    Set("p", 5);
    Get<ICurve>("c").SetValue(Math::CConstantFunction(6));
    Get<IString>("s").SetValue("seven");
    CXmlText stored;
    ASSERT_TRUE(model.Serialize(stored));

    // This fixture has a model of its own, so the values can reach it through the stored text
    // alone.
    CModelFixture other;
    const auto read = [&] {
        return std::tuple(other.Value("p"), other.Get<ICurve>("c").GetValue().GetValue(0), other.Text("s"));
    };
    ASSERT_TRUE(other.Load(kValues));
    ASSERT_TRUE(other.model.DeSerialize(stored));
    EXPECT_EQ(read(), std::tuple(5, 6, "seven"));

    // A data object without any state in it is refused, and the refusal has to come before
    // anything is reset: 5, 6 and "seven" are all still there.
    EXPECT_FALSE(other.model.DeSerialize(Serialization::CMemDataObject()));
    EXPECT_EQ(read(), std::tuple(5, 6, "seven"));

    // An empty state, unlike missing data, is valid. It names none of the objects, so each of the
    // three goes back to its default.
    other.model.RestoreState({});
    EXPECT_EQ(read(), std::tuple(1, 2, "three"));
    EXPECT_TRUE(other.model.IsEnabled());
}

TEST_F(SkinModelState, ReadsTheStoredLayoutOfBothVersions) {
    ASSERT_TRUE(Load(std::string(kValues) + "<COLLECTION id='rows' persistent='true'/>"));
    // Every text built here carries a count of 3 for rows, whatever its version, so the version
    // alone decides whether that count is used. The parameter section holds a single entry however
    // large paramCount claims to be.
    const auto restore = [&](const std::string& version, const std::string& paramCount, const std::string& value) {
        const std::string xml = "<state><version>" + version + "</version><paramStates><paramCount>" + paramCount +
                                "</paramCount><param0><name>p</name><value>" + value +
                                R"(</value></param0></paramStates>
            <curveStates><curveCount>0</curveCount></curveStates>
            <surfaceStates><surfaceCount>0</surfaceCount></surfaceStates>
            <stringStates><stringCount>0</stringCount></stringStates>
            <collectionCountStates><collectionCount>1</collectionCount>
                <collection0><name>rows.count</name><value>3</value></collection0></collectionCountStates></state>)";
        return model.DeSerialize(CXmlText(xml));
    };
    const auto read = [&] { return std::pair(Value("p"), Get<ICollection>("rows").GetCount()); };

    // Two billion parameters are announced and one is present. The load fails as a whole: p keeps
    // its default of 1 instead of taking the 4, and rows stays empty.
    EXPECT_FALSE(restore("2", "2000000000", "4"));
    EXPECT_EQ(read(), std::pair(1.0f, 0));
    // Version 1 restores the parameter and passes over the collection section, so rows stays at 0.
    // The same layout under version 2 also brings rows to 3.
    EXPECT_TRUE(restore("1", "1", "5"));
    EXPECT_EQ(read(), std::pair(5.0f, 0));
    EXPECT_TRUE(restore("2", "1", "6"));
    EXPECT_EQ(read(), std::pair(6.0f, 3));
}

TEST_F(SkinModelState, RestoresNestedCollectionsInAnyStoredOrder) {
    ASSERT_TRUE(Load(R"(<COLLECTION id="a" count="2" persistent="true">
        <COLLECTION id="$item_id$.b" item_name="i" persistent="true"><PARAM id="$i$" max="9" persistent="true"/>
        </COLLECTION></COLLECTION>)"));
    // The item a[1].b[2] exists once the inner collection has three items, so the count has to be
    // set before the value.
    Get<ICollection>("a[1].b").SetCount(3);
    Set("a[1].b[2]", 8);
    CSkinModel::CState state;
    model.SaveState(state);
    // Descending order puts "a[1].b.count" ahead of "a.count", because '[' sorts above '.'. The
    // inner count then comes before the count that creates the item it belongs to, and a single
    // pass in stored order would find no such collection.
    std::ranges::sort(state.collectionCountStates, std::greater(), [](const auto& stored) { return stored.name; });

    // Emptying the outer collection takes the nested one with it, so the restore has to rebuild
    // both levels before it can place the 8.
    Get<ICollection>("a").SetCount(0);
    model.RestoreState(state);
    EXPECT_EQ(Value("a[1].b[2]"), 8);
    // The inner collection of the first item was empty when the state was saved, and it must not
    // pick up the count of its neighbour.
    EXPECT_FALSE(Has("a[0].b[0]"));
}

TEST_F(SkinModelState, BringsAStoredCountIntoTheRangeOfItsCollection) {
    ASSERT_TRUE(LoadAll(R"(<COLLECTION id="c" min_count="2" max_count="4" persistent="true">
        <STRING id="$item_id$.s"/></COLLECTION><COLLECTION id="free" persistent="true"/>)"));
    // All sections but the collection counts are present and empty, so a result can come from the
    // one stored count alone.
    const auto restore = [&](const std::string& name, int count) {
        return model.DeSerialize(CXmlText(R"(<state><version>2</version><paramStates><paramCount>0</paramCount>
            </paramStates><curveStates><curveCount>0</curveCount></curveStates><surfaceStates><surfaceCount>0
            </surfaceCount></surfaceStates><stringStates><stringCount>0</stringCount></stringStates>
            <collectionCountStates><collectionCount>1</collectionCount><collection0><name>)" +
                                          name + "</name><value>" + std::to_string(count) +
                                          "</value></collection0></collectionCountStates></state>"));
    };
    // Pairs of stored count and resulting count for a range of 2 to 4: 30000 becomes 4 and -5
    // becomes 2. The load still succeeds, since a count out of range is adjusted, not refused.
    // INT_MIN and two billion cover values near the ends of int.
    for (const auto& [stored, kept] :
         std::initializer_list<std::pair<int, int>>{{3, 3}, {30000, 4}, {2000000000, 4}, {-5, 2}, {INT_MIN, 2}}) {
        ASSERT_TRUE(restore("c.count", stored));
        EXPECT_EQ(Get<ICollection>("c").GetCount(), kept) << stored;
        // The items must match the reported count exactly: for a kept count of 4, c[3].s exists
        // and c[4].s does not.
        EXPECT_TRUE(Has(("c[" + std::to_string(kept - 1) + "].s").c_str())) << stored;
        EXPECT_FALSE(Has(("c[" + std::to_string(kept) + "].s").c_str())) << stored;
    }

    // Without a range of its own, a collection takes any count that its items can be built for.
    ASSERT_TRUE(restore("free.count", 7));
    EXPECT_EQ(Get<ICollection>("free").GetCount(), 7);
}

TEST_F(SkinModelState, AppliesOnlyTheLastOfTheCountsStoredForOneCollection) {
    ASSERT_TRUE(LoadAll(R"(<COLLECTION id="c" max_count="100" persistent="true"><STRING id="$item_id$.s"/>
        </COLLECTION><COLLECTION id="d" persistent="true"/>)"));
    // Counts the announcements of a coming resize, which shows how often items were really built
    // or dropped and not just where the count ended up.
    int resizes = 0;
    const Core::TScopedArgListener<int> changing(Get<ICollection>("c").GetCountChangingEventProvider(),
                                                 [&](int) { ++resizes; });
    CSkinModel::CState state;
    // Even entries ask for 100 items and odd ones for 0, so applying each in turn would build and
    // drop the items hundreds of times. The entry of 3 comes last and decides, which leaves one
    // resize from 0 to 3. The entry for d lies between them and must not get lost.
    for (int entry = 0; entry < 1000; ++entry) state.collectionCountStates.emplace_back("c.count", entry % 2 ? 0 : 100);
    state.collectionCountStates.emplace_back("d.count", 5);
    state.collectionCountStates.emplace_back("c.count", 3);
    model.RestoreState(state);
    EXPECT_EQ(resizes, 1);
    EXPECT_EQ(Get<ICollection>("c").GetCount(), 3);
    EXPECT_EQ(Get<ICollection>("d").GetCount(), 5);
    EXPECT_TRUE(Has("c[2].s"));

    // The same under names that differ only where ".count" stands.
    state.Clear();
    // Names such as "c.00001" are as long as "c.count" and share its start, but mean no
    // collection. They must neither resize c nor hide the real entry that follows them.
    for (int entry = 1; entry < 1000; ++entry) {
        char name[16];
        std::snprintf(name, sizeof name, "c.%05d", entry);
        state.collectionCountStates.emplace_back(name, entry % 2 ? 0 : 90);
    }
    state.collectionCountStates.emplace_back("c.count", 100);
    state.collectionCountStates.emplace_back("d.count", 5);
    model.RestoreState(state);
    // The counter runs on from the first restore, so 2 means one more resize, from 3 to 100.
    EXPECT_EQ(resizes, 2);
    EXPECT_EQ(Get<ICollection>("c").GetCount(), 100);
    EXPECT_TRUE(Has("c[99].s"));
}

TEST_F(SkinModelState, SpendsOneBudgetOnAllTheCollectionsOfAState) {
    std::string collections;
    for (int index = 0; index < 40; ++index) {
        collections += "<COLLECTION id='c" + std::to_string(index) + "' persistent='true'><STRING id='$item_id$.s'/>" +
                       "</COLLECTION>";
    }
    ASSERT_TRUE(LoadAll(collections));
    // Counts the objects added to the model, which stands for the work a restore does whether or
    // not a collection ends up filled.
    int built = 0;
    const Core::TScopedArgListener<const ISkinDynamicObjectsDictionary::Entry&> added(
        model.GetObjects().GetAddedEvent(), [&](const auto&) { ++built; });
    const auto restore = [&](int count) {
        CSkinModel::CState state;
        for (int index = 0; index < 40; ++index) {
            state.collectionCountStates.emplace_back(("c" + std::to_string(index) + ".count").c_str(), count);
        }
        model.RestoreState(state);
    };

    // Each collection alone could pay for its 1,800 items, but all of them are one load's work: some 14,000 items.
    restore(1800);
    EXPECT_LE(built, 15000);
    EXPECT_THAT(Errors(), testing::ElementsAre(testing::HasSubstr("building collection items")));
    // Those that it refused keep their stored counts for the next save.
    CSkinModel::CState saved;
    model.SaveState(saved);
    // All 40 counts are saved as 1,800, for the collections that were built and for the refused
    // ones alike. Saving the actual count of 0 for a refused one would lose what was stored.
    EXPECT_EQ(saved.collectionCountStates.size(), 40u);
    EXPECT_EQ(std::ranges::count(saved.collectionCountStates, 1800, [](const auto& stored) { return stored.value; }),
              40);

    // The budget belongs to one restore and starts afresh with the next. After everything is
    // emptied, 40 collections of 40 items, 1,600 in all, are built down to the last collection
    // without an error.
    log.Clear();
    restore(0);
    restore(40);
    EXPECT_EQ(Get<ICollection>("c39").GetCount(), 40);
    EXPECT_THAT(Errors(), testing::IsEmpty());
    invoker.RunPending();
}

TEST_F(SkinModelState, SavesWhatARefusedRestoreCouldNotBuildUntilTheCountChanges) {
    // The long default makes each item cost its collection more than it costs the load.
    ASSERT_TRUE(LoadAll(R"(<PARAM id="kept" max="9" persistent="true"/>
        <COLLECTION id="c" persistent="true"><PARAM id="$item_id$.p" max="9" persistent="true"/>
            <STRING id="$item_id$.s" persistent="true" default=")" +
                        std::string(2000, 'x') + R"("/></COLLECTION>
        <COLLECTION id="d" persistent="true"><PARAM id="$item_id$.p" max="9" persistent="true"/></COLLECTION>)"));
    CSkinModel::CState state;
    state.collectionCountStates = {{"c.count", 4000}, {"d.count", 3}};
    // The highest index is used for each collection, c[3999] of 4,000 and d[2] of 3, so the values
    // have a place only if the whole collection was built.
    state.paramStates = {{"kept", 2}, {"c[3999].p", 7}, {"d[2].p", 5}};
    state.stringStates = {{"c[3999].s", "eight"}};
    /// Each saved value by name; a text by its length.
    const auto saved = [&] {
        CSkinModel::CState saved;
        model.SaveState(saved);
        std::map<std::string, float> values;
        for (const auto& stored : saved.collectionCountStates) values[stored.name.GetString()] = stored.value;
        for (const auto& stored : saved.paramStates) values[stored.name.GetString()] = stored.value;
        for (const auto& stored : saved.stringStates) values[stored.name.GetString()] = stored.value.View().size();
        return values;
    };

    model.RestoreState(state);
    // Refusing c leaves it empty but does not stop the restore: d is built in full and d[2].p gets
    // its 5.
    ASSERT_EQ(Get<ICollection>("c").GetCount(), 0);
    ASSERT_THAT(Errors(), testing::ElementsAre(testing::HasSubstr("than their content allows")));
    EXPECT_EQ(Value("d[2].p"), 5);
    // The save mixes two sources: live values, such as d[0].p at its default of 0, and the values
    // held back for c, whose items do not exist. Comparing the full map also shows that nothing
    // else slips in.
    EXPECT_EQ(saved(), (std::map<std::string, float>{{"c.count", 4000},
                                                     {"d.count", 3},
                                                     {"kept", 2},
                                                     {"c[3999].p", 7},
                                                     {"c[3999].s", 5},
                                                     {"d[0].p", 0},
                                                     {"d[1].p", 0},
                                                     {"d[2].p", 5}}));
    // Held-back values must not freeze the rest. A live change to kept is saved, while c still
    // saves its stored 4,000.
    Set("kept", 4);
    EXPECT_EQ(saved().at("kept"), 4);
    EXPECT_EQ(saved().at("c.count"), 4000);

    // Once the user sets the count, or a later state is read whole, what the model holds is what is saved.
    Get<ICollection>("c").SetCount(1);
    EXPECT_EQ(saved().at("c.count"), 1);
    log.Clear();
    // The state still carries the values for c[3999], but c now gets two items and is built in
    // full. Values for items beyond such a count are dropped, not held back, so they must be
    // missing from the next save.
    state.collectionCountStates = {{"c.count", 2}};
    model.RestoreState(state);
    const std::map<std::string, float> whole = saved();
    EXPECT_EQ(whole.at("c.count"), 2);
    EXPECT_FALSE(whole.contains("c[3999].p") || whole.contains("c[3999].s"));
    EXPECT_THAT(Errors(), testing::IsEmpty());
    invoker.RunPending();
}

TEST_F(SkinModelState, GivesWhatARefusedRestoreHeldBackToTheObjectsBuiltLater) {
    constexpr int kItems = 400;
    // Yields 1 to 8 in turn, for example 1 for item 0, 8 for item 7 and 1 again for item 8. It
    // never yields 0, the default, so an item that missed its value cannot pass for a restored
    // one.
    const auto stored = [](int item) { return static_cast<float>(1 + item % 8); };
    const auto name = [](const char* pattern, int item) {
        char text[32];
        std::snprintf(text, sizeof text, pattern, item);
        return std::string(text);
    };
    struct SCase {
        const char* what;
        /// Stored for the collection inside each item, whose items cost their budget more than their time.
        int innerCount;
        // What makes the collection grow after its restore was refused.
        std::function<void(CModelFixture&)> grow;
        // The count that c must have afterwards; 0 where the growth itself is refused.
        int count;
        // How often each of the two state events must fire during the growth.
        int changes;
    };
    // Setting the count directly is one change. Setting n to 401 is two, since the link also
    // changes the count of c. In the last case 400 items with 20 inner ones each ask for 8,000
    // inner items, so the growth fails and nothing is reported.
    const SCase cases[] = {
        {"the count set", 2, [](CModelFixture& m) { m.Get<ICollection>("c").SetCount(kItems); }, kItems, 1},
        {"a linked parameter nudged", 2, [](CModelFixture& m) { m.Set("n", kItems + 1); }, kItems + 1, 2},
        {"a growth that the budget refuses", 20, [](CModelFixture& m) { m.Get<ICollection>("c").SetCount(kItems); }, 0,
         0},
    };
    for (const SCase& grown : cases) {
        CModelFixture m;
        ASSERT_TRUE(m.LoadAll(R"(<PARAM id="n" max="1000" persistent="true"/><PARAM_LINK from="n" to="c.count"/>
            <COLLECTION id="c" persistent="true"><PARAM id="$item_id$.p" max="9" persistent="true"/>
              <STRING id="$item_id$.s" persistent="true"/>
              <COLLECTION id="$item_id$.d" item_name="i" persistent="true"><PARAM id="$i$.q" max="9" persistent="true"/>
                <STRING id="$i$.t" default=")" +
                              std::string(2000, 'x') + R"("/></COLLECTION></COLLECTION>)"));
        CSkinModel::CState state;
        state.collectionCountStates.emplace_back("c.count", kItems);
        state.paramStates.emplace_back("n", kItems);
        for (int item = 0; item < kItems; ++item) {
            state.paramStates.emplace_back(name("c[%d].p", item).c_str(), stored(item));
            state.stringStates.emplace_back(name("c[%d].s", item).c_str(), "kept");
            state.collectionCountStates.emplace_back(name("c[%d].d.count", item).c_str(), grown.innerCount);
            // Inner item 1 exists for both inner counts, 2 and 20, so its value tests the second
            // level of nesting in each case.
            state.paramStates.emplace_back(name("c[%d].d[1].q", item).c_str(), stored(item));
        }
        {
            // As at an opening whose skin has spent nearly all that its load may.
            const CDetachedLoad opening(nullptr, "skin.xml", 0, LoadWeights::kLimit - 1000);
            m.model.RestoreState(state);
        }
        ASSERT_EQ(m.Get<ICollection>("c").GetCount(), 0) << grown.what;

        // Created after the restore, so the counters see just what the growth causes. The
        // held-back values that reach the new items must not add to them.
        CEventCounter changed(m.model.GetStateChangedEvent());
        CEventCounter modified(m.model.GetStateModifiedEvent());
        grown.grow(m);
        ASSERT_EQ(m.Get<ICollection>("c").GetCount(), grown.count) << grown.what;
        int kept = 0;
        // With a count of 401, the 400 items that have stored values are compared. With a count of
        // 0 the loop does not run, and 0 is expected.
        for (int item = 0; item < std::min(grown.count, kItems); ++item) {
            kept += m.Value(name("c[%d].p", item).c_str()) == stored(item) &&
                    m.Text(name("c[%d].s", item).c_str()) == "kept" &&
                    m.Get<ICollection>(name("c[%d].d", item).c_str()).GetCount() == grown.innerCount &&
                    m.Value(name("c[%d].d[1].q", item).c_str()) == stored(item);
        }
        EXPECT_EQ(kept, std::min(grown.count, kItems)) << grown.what;
        if (grown.count > kItems) {
            // Item 400 exists because of the nudge to 401, but the state had nothing for it, so it
            // keeps the default.
            EXPECT_EQ(m.Value(name("c[%d].p", kItems).c_str()), 0) << grown.what;
        }
        // Only what the caller changed tells of a change.
        EXPECT_EQ(changed.GetCount(), grown.changes) << grown.what;
        EXPECT_EQ(modified.GetCount(), grown.changes) << grown.what;

        CSkinModel::CState saved;
        m.model.SaveState(saved);
        std::map<std::string, float> values;
        // Adding up instead of assigning makes a name that was saved twice stand out with a
        // doubled value, on top of the size check below.
        for (const auto& value : saved.paramStates) values[value.name.GetString()] += value.value;
        for (const auto& value : saved.collectionCountStates) values[value.name.GetString()] += value.value;
        // Each value is saved once.
        EXPECT_EQ(saved.paramStates.size() + saved.collectionCountStates.size(), values.size()) << grown.what;
        int savedKept = 0;
        for (int item = 0; item < kItems; ++item) {
            savedKept += values[name("c[%d].p", item)] == stored(item) &&
                         values[name("c[%d].d.count", item)] == grown.innerCount &&
                         values[name("c[%d].d[1].q", item)] == stored(item);
        }
        // This holds in the refused case too, where no item exists and all the values come from
        // what is held back.
        EXPECT_EQ(savedKept, kItems) << grown.what;
        // After a successful growth the live count is saved, 400 or 401. After a refused one it is
        // the stored 400, not the actual 0.
        EXPECT_EQ(values["c.count"], grown.count ? grown.count : kItems) << grown.what;
        m.invoker.RunPending();
    }
}

TEST_F(SkinModelState, RestoresAStoredCountOfThousandsIntoACollectionThatStartsEmpty) {
    ASSERT_TRUE(LoadAll(R"(<COLLECTION id="c" persistent="true"><PARAM id="$item_id$.p" max="9" persistent="true"/>
        </COLLECTION>)"));
    CSkinModel::CState state;
    state.collectionCountStates.emplace_back("c.count", 2000);
    // The value belongs to the last of the 2,000 items, so it arrives only if the count was
    // applied in full before the parameters.
    state.paramStates = {{"c[1999].p", 7}};
    model.RestoreState(state);
    EXPECT_EQ(Get<ICollection>("c").GetCount(), 2000);
    EXPECT_EQ(Get<DataModel::IConstParam>("c[1999].p").GetValue(), 7);
    EXPECT_THAT(Errors(), testing::IsEmpty());
    invoker.RunPending();
}

TEST_F(SkinModelState, HoldsLinksBackUntilEveryValueIsIn) {
    ASSERT_TRUE(Load(R"(<PARAM id="a" max="9" persistent="true"/><PARAM id="b" max="9" persistent="true"/>
        <PARAM id="follower" max="9"/><PARAM_LINK from="a" to="b" mode="diff"/><PARAM_LINK from="a" to="follower"/>)"));
    CSkinModel::CState state;
    // The entry for b comes before the one for a, so a link that ran as soon as a was set would
    // act after b already had its 5 and could move it. The follower is not stored at all; its 2
    // has to come through its link once the values are in.
    state.paramStates = {{"b", 5}, {"a", 2}};
    model.RestoreState(state);
    EXPECT_EQ(Value("b"), 5);
    EXPECT_EQ(Value("follower"), 2);
}

TEST_F(SkinModelState, LeavesWhatTheUserHoldsHeldUntilTheyLetGo) {
    // Three ways in which one parameter can follow another: a connection, a multi-link whose
    // sources are also its targets, and two links that form a circle.
    ASSERT_TRUE(Load(R"(<PARAM id="a" persistent="true"/><PARAM id="b"/><PARAM_CONNECTION id1="a" id2="b"/>
        <PARAM id="r1"/><PARAM id="r2"/><PARAM_MULTI_LINK from="r1;r2" to="r1;r2"/>
        <PARAM id="x"/><PARAM id="y"/><PARAM_LINK from="x" to="y"/><PARAM_LINK from="y" to="x"/>)"));
    // The two lists pair up by position: capturing a also captures b, r2 captures r1, and y
    // captures x.
    const char* const held[] = {"a", "r2", "y"};
    const char* const mirrors[] = {"b", "r1", "x"};
    const auto captured = [&](const auto& ids) {
        std::string flags;
        for (const char* id : ids) flags += Get<IParam>(id).IsCaptured() ? '1' : '0';
        return flags;
    };
    // The captures stand for a user in the middle of a gesture. The state names a alone, yet the
    // captures of all three groups have to outlast the restore.
    for (const char* id : held) Get<IParam>(id).Capture();
    CSkinModel::CState state;
    state.paramStates = {{"a", 0.5f}};
    model.RestoreState(state);
    EXPECT_EQ(captured(held), "111");
    EXPECT_EQ(captured(mirrors), "111");

    // Each parameter was captured once and is released once. If the restore had left an extra
    // capture behind, a mirror would still read 1 here.
    for (const char* id : held) Get<IParam>(id).Release();
    EXPECT_EQ(captured(mirrors), "000");
}

}  // namespace
}  // namespace Quarn::SkinEngine
