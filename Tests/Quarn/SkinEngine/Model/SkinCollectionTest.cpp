/*
 * Loads small XML models and checks how the elements COLLECTION and FOREACH build, resize and
 * remove their items. A test loads its elements through the fixture, sets counts directly or
 * through linked parameters, and reads back counts, logged errors and objects by name, such as
 * "c[1].s". Loads, and resizes outside a load, spend from a budget, and many of the cases fix
 * where it runs out and what is left afterwards. Items taken away leave the model's dictionary at
 * once but are destroyed when the invoker runs its pending calls, so a test either pumps it
 * through Resize or holds it back on purpose.
 */
#include "Quarn/SkinEngine/Model/SkinCollection.h"

#include "Quarn/SkinEngine/Model/ItemBudget.h"

#include "Tests/Support/CommaLocale.h"
#include "Tests/Support/Heap.h"
#include "Tests/Support/ModelFixture.h"

namespace Quarn::SkinEngine {
namespace {

using namespace DataModel;
using namespace Testing;
using testing::AnyOf;
using testing::Contains;
using testing::HasSubstr;
using testing::IsEmpty;

// The listener is a member, so it subscribes after the model in the base has been constructed and
// lets go before that model is destroyed. Its counter is declared first because the callback
// writes to it.
struct SkinCollection : testing::Test, CModelFixture {
    /// Sets a count and lets the model destroy what it no longer needs.
    void Resize(const char* id, int count) {
        Get<ICollection>(id).SetCount(count);
        // SetCount alone leaves the removed objects in memory. Tests that measure memory, or what
        // has been paid back, depend on this step.
        invoker.RunPending();
    }
    int Count(const char* id) const { return Get<IConstCollection>(id).GetCount(); }
    /// The objects whose names end so, which the items have built.
    int CountNamed(std::string_view suffix) const {
        // The suffix is compared over the whole model, so ".s" finds "c[0].s" as well as the
        // nested "a[0].b[3].s".
        int count = 0;
        model.GetObjects().ForEach([&](const char* name, Runtime::IDynamicObject&) {
            count += std::string_view(name).ends_with(suffix) ? 1 : 0;
        });
        return count;
    }

    /// Of the objects that items have built, those whose names end in ".s", even if they are gone again.
    int builtStrings = 0;
    // Additions are counted and removals are not, so the number keeps growing across
    // model.Clear(). A test that loads several models must reset it or reckon with the earlier
    // ones.
    Core::TScopedArgListener<const ISkinDynamicObjectsDictionary::Entry&> built{
        model.GetObjects().GetAddedEvent(),
        [this](const auto& entry) { builtStrings += std::string_view(entry.id).ends_with(".s") ? 1 : 0; }};
};

/// Names one collection many times, or many collections once each.
std::string JoinIds(const std::string& prefix, int count, bool numbered) {
    // With the prefix "c" and a count of 3 this gives "c0;c1;c2" when numbered and "c;c;c" when
    // not. A count of 0 gives an empty string, and there is no semicolon at the end.
    std::string ids;
    for (int index = 0; index < count; ++index) {
        ids += (index ? ";" : "") + prefix + (numbered ? std::to_string(index) : "");
    }
    return ids;
}

TEST_F(SkinCollection, SpendsTheBudgetOfTheLoadOnItsItems) {
    // Counts within what the file may cost are kept as they are.
    ASSERT_TRUE(LoadAll("<COLLECTION id='c' count='1000'><STRING id='$item_id$.s'/></COLLECTION>"));
    EXPECT_EQ(Count("c"), 1000);
    EXPECT_THAT(Errors(), IsEmpty());

    // Each is refused before any item is built, with one error.
    for (const char* count : {"count='30000'", "count='2000000000'", "min_count='2000000000'"}) {
        model.Clear();
        log.Clear();
        EXPECT_FALSE(LoadAll(std::string("<COLLECTION id='c' ") + count + "><STRING id='$item_id$.s'/></COLLECTION>"));
        EXPECT_EQ(Count("c"), 0) << count;
        // The 1000 strings come from the load above. The counter is not reset, so a refused load
        // that built even one item before giving up would move it.
        EXPECT_EQ(builtStrings, 1000) << count;
        // A failed load logs two entries, the refusal that names the work and then the closing
        // line of the parser. ElementsAre also fails on a third, such as one refusal for each
        // item.
        EXPECT_THAT(Errors(), testing::ElementsAre(HasSubstr("building collection items"),
                                                   "Fatal error: model parsing "
                                                   "failed"))
            << count;
    }
}

TEST_F(SkinCollection, BuildsCollectionsAsLargeAsModelsHold) {
    struct SCase {
        std::string elements;
        const char* collection;
        int count;
        // The object built last in the last item. Its presence shows that building ran to the end,
        // which the count of the collection alone would not show for nested items.
        const char* last;
    };
    // The nested case makes 16 * 128 = 2048 parameters. Its inner collection sets item_name, so
    // that $i$ stands for the inner item while $item_id$ still stands for the outer one. In the
    // FOREACH case the new objects take the name of the FOREACH, "f[999].s", and not that of its
    // source.
    const SCase cases[] = {
        {"<COLLECTION id='c' count='2000' max_count='100000'><PARAM id='$item_id$.p' max='1'/></COLLECTION>", "c", 2000,
         "c[1999].p"},
        {"<COLLECTION id='ch' count='16' max_count='64'><COLLECTION id='$item_id$.cc' count='128' max_count='128'"
         " item_name='i'><PARAM id='$i$.v' max='127'/></COLLECTION></COLLECTION>",
         "ch", 16, "ch[15].cc[127].v"},
        {"<COLLECTION id='c' count='4096' max_count='100000'><STRING id='$item_id$.s'/></COLLECTION>", "c", 4096,
         "c[4095].s"},
        {"<COLLECTION id='c' count='1000' max_count='100000'><PARAM id='$item_id$.p' max='1'/></COLLECTION>"
         "<FOREACH id='f' collection_id='c'><STRING id='$item_id$.s'/></FOREACH>",
         "f", 1000, "f[999].s"},
    };
    for (const SCase& large : cases) {
        model.Clear();
        log.Clear();
        EXPECT_TRUE(LoadAll(large.elements)) << large.elements;
        EXPECT_EQ(Count(large.collection), large.count) << large.elements;
        EXPECT_TRUE(Has(large.last)) << large.elements;
        EXPECT_THAT(Errors(), IsEmpty()) << large.elements;
    }
}

TEST_F(SkinCollection, SpendsTheSameBudgetOnItemsWithinItemsAndOnEachCollectionOfALoad) {
    // The first shape asks for 200 * 200 = 40,000 strings, the second for 300 * 100 = 30,000 and
    // another 100 from the FOREACH. No single collection is large: 200 items pass easily, so a
    // budget for each collection would let both shapes through.
    const std::string shapes[] = {
        R"(<COLLECTION id="a" count="200"><COLLECTION id="$item_id$.b" count="200" item_name="i">
            <STRING id="$i$.s"/></COLLECTION></COLLECTION>)",
        [] {
            std::string collections;
            for (int index = 0; index < 300; ++index) {
                collections += "<COLLECTION id='c" + std::to_string(index) +
                               "' count='100'><STRING id='$item_id$.s'/></COLLECTION>";
            }
            return collections + "<FOREACH id='f' collection_id='" + JoinIds("c", 300, true) +
                   "'><STRING id='$item_id$.s'/></FOREACH>";
        }(),
    };
    for (const std::string& shape : shapes) {
        model.Clear();
        log.Clear();
        // The counter survives model.Clear(), and the bounds below are meant for one shape.
        builtStrings = 0;
        EXPECT_FALSE(LoadAll(shape));
        // A load pays for some 14,000 such items, where all of them would be 40,000 or 30,000. The collection that
        // runs out takes its own items away again.
        EXPECT_LE(builtStrings, 16000);
        // The lower bound shows that the load was cut off while building and not refused up front.
        // Which of the two errors is logged depends on whether the collection or an object spends
        // the last of the budget.
        EXPECT_GE(builtStrings, 10000);
        EXPECT_THAT(Errors(), testing::ElementsAre(
                                  AnyOf(HasSubstr("building collection items"), HasSubstr("creating model objects")),
                                  HasSubstr("Fatal error")));
    }
}

TEST_F(SkinCollection, SpendsTheBudgetOfTheLoadOnTheSourcesOfAForEach) {
    // The sources are empty collections, so the FOREACH builds no items and what grows with the
    // number is the work of collecting the sources.
    const auto load = [&](int sources) {
        model.Clear();
        log.Clear();
        std::string collections;
        for (int index = 0; index < sources; ++index)
            collections += "<COLLECTION id='c" + std::to_string(index) + "'/>";
        return LoadAll(collections + "<FOREACH id='f' collection_id='" + JoinIds("c", sources, true) +
                       "'><STRING id='$item_id$.s'/></FOREACH>");
    };
    EXPECT_TRUE(load(300));
    EXPECT_THAT(Errors(), IsEmpty());

    // Each source added walks those before it.
    EXPECT_FALSE(load(6000));
    EXPECT_THAT(Errors(), Contains(HasSubstr("the sources of a FOREACH")));
}

TEST_F(SkinCollection, ForEachTakesASourceNamedManyTimesOnce) {
    ASSERT_TRUE(
        LoadAll("<COLLECTION id='c' count='500'><STRING id='$item_id$.s'/></COLLECTION><FOREACH id='f' "
                "collection_id='" +
                JoinIds("c", 10000, false) + "'><STRING id='$item_id$.s' default='$c_item_id$'/></FOREACH>"));
    EXPECT_EQ(Count("f"), 500);
    // $c_item_id$ names the item of the source "c" that belongs to the current item, so the last
    // string holds "c[499]". The other 9,999 mentions of "c" add neither items nor errors.
    EXPECT_EQ(Text("f[499].s"), "c[499]");
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(SkinCollection, KeepsItsCountWhenALaterOneCostsMoreThanItsContentAllows) {
    ASSERT_TRUE(LoadAll(R"(<COLLECTION id="c" count="1"><STRING id="$item_id$.s"/></COLLECTION>
        <COLLECTION id="a"><COLLECTION id="$item_id$.b" count="200" item_name="i"><STRING id="$i$.s"/></COLLECTION>
        </COLLECTION><COLLECTION id="r"><REPEAT count="40000"><STRING id="$item_id$.s"/></REPEAT></COLLECTION>)"));
    // The count is refused as a whole: the collection keeps its one item and is not cut down to
    // the largest count that would fit.
    Resize("c", 2000000000);
    EXPECT_EQ(Count("c"), 1);
    // A resize outside a load logs its refusal alone, without the fatal line that ends a failed
    // load.
    EXPECT_EQ(Errors().size(), 1u);

    // The items within the items run out of the budget midway, and those already built go again.
    log.Clear();
    Resize("a", 200);
    EXPECT_EQ(Count("a"), 0);
    // The one string left is "c[0].s". Of the 200 * 200 = 40,000 that "a" asked for, those already
    // built have been taken away again.
    EXPECT_EQ(CountNamed(".s"), 1);
    EXPECT_THAT(Errors(),
                testing::ElementsAre(AnyOf(HasSubstr("keeps its 0 items"), HasSubstr("creating model objects"))));

    // What the items replay counts as well.
    log.Clear();
    // One item replays its REPEAT 40,000 times. The count of 3 is harmless by itself, so the
    // refusal has to come from the work done inside the items.
    Resize("r", 3);
    EXPECT_EQ(Count("r"), 0);
    EXPECT_THAT(Errors(),
                testing::ElementsAre(AnyOf(HasSubstr("replaying elements"), HasSubstr("creating model objects"))));

    // What is gone is paid back.
    log.Clear();
    for (int round = 0; round < 3; ++round) {
        Resize("c", 1500);
        EXPECT_EQ(Count("c"), 1500);
        Resize("c", 0);
    }
    Resize("a", 5);
    // Five items of 200 strings each make 1000. The rounds left "c" at 0, and the refused resizes
    // above left nothing behind that would count here.
    EXPECT_EQ(CountNamed(".s"), 1000);
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(SkinCollection, BuildsEachCountWithinItsBudgetBeforeTheItemsTakenAwayAreDestroyed) {
    ASSERT_TRUE(LoadAll(R"(<COLLECTION id="c" persistent="true"><STRING id="$item_id$.s"/></COLLECTION>
        <COLLECTION id="a" persistent="true"><COLLECTION id="$item_id$.b" count="100" item_name="i">
            <STRING id="$i$.s"/></COLLECTION></COLLECTION>)"));
    // Restoring a saved state is a second way to change a count, without a call to SetCount by the
    // test. The collections are persistent so that their counts belong to that state.
    const auto restore = [&](int count) {
        CSkinModel::CState state;
        state.collectionCountStates.emplace_back("c.count", count);
        model.RestoreState(state);
    };
    // No message is pumped, so nothing that is taken away is destroyed yet.
    for (int round = 0; round < 3; ++round) {
        Get<ICollection>("c").SetCount(1500);
        EXPECT_EQ(Count("c"), 1500);
        Get<ICollection>("c").SetCount(0);
        Get<ICollection>("a").SetCount(15);
        // These are the 15 * 100 strings of "a". The 1500 of "c" are already out of the
        // dictionary, although nothing has been pumped and they still occupy memory.
        EXPECT_EQ(CountNamed(".s"), 1500);
        Get<ICollection>("a").SetCount(0);
    }
    // Twenty rounds take away 20,000 items, more than the some 14,000 that one load pays for. If
    // items waiting for destruction were still charged to the collection, a later round would be
    // refused.
    for (int round = 0; round < 20; ++round) {
        restore(1000);
        EXPECT_EQ(Count("c"), 1000);
        restore(0);
    }
    EXPECT_THAT(Errors(), IsEmpty());
    invoker.RunPending();
}

TEST_F(SkinCollection, SpendsWhatAnItemHolds) {
    // Measured at ten thousand, an item that builds nothing held some 5,500 bytes: its model, parser, log and factory.
    CLoadBudget::TakeMostSpentOnThisThread();
    ASSERT_TRUE(LoadAll("<COLLECTION id='c' count='1000'><A/></COLLECTION>"));
    EXPECT_EQ(Count("c"), 1000);
    // The bound is 1000 * 5500 = 5,500,000, so the load must spend at least one unit for each byte
    // measured above, even though the items add no objects.
    EXPECT_GE(CLoadBudget::TakeMostSpentOnThisThread(), 1000u * 5500);
}

TEST_F(SkinCollection, ShowsNothingOfAResizeThatItsBudgetRefuses) {
    ASSERT_TRUE(LoadAll(R"(<COLLECTION id="a" persistent="true"><COLLECTION id="$item_id$.b" count="200" item_name="i">
        <STRING id="$i$.s"/></COLLECTION></COLLECTION><FOREACH id="f" collection_id="a"><PARAM id="$item_id$"/></FOREACH>)"));
    // The listeners below record what the outside sees of a resize: the count, the state events
    // and the objects that the FOREACH would add in step with "a".
    std::vector<int> counts;
    int stateChanges = 0;
    int modifications = 0;
    int followers = 0;
    const Core::CScopedListener changed(Get<IConstCollection>("a").GetCountChangedEventProvider(),
                                        [&] { counts.push_back(Count("a")); });
    const Core::CScopedListener state(model.GetStateChangedEvent(), [&] { ++stateChanges; });
    const Core::CScopedListener modified(model.GetStateModifiedEvent(), [&] { ++modifications; });
    const Core::TScopedArgListener<const ISkinDynamicObjectsDictionary::Entry&> added(
        model.GetObjects().GetAddedEvent(),
        [&](const auto& entry) { followers += std::string_view(entry.id).starts_with("f[") ? 1 : 0; });

    // The items within the items run out of the budget midway.
    Get<ICollection>("a").SetCount(200);
    EXPECT_EQ(Count("a"), 0);
    EXPECT_THAT(counts, IsEmpty());
    EXPECT_EQ(stateChanges, 0);
    EXPECT_EQ(modifications, 0);
    EXPECT_EQ(followers, 0);
    EXPECT_EQ(Errors().size(), 1u);

    // The same listeners now report one change each, for 2 * 200 = 400 strings. This shows that
    // the silence above was the refusal and not a listener that hears nothing.
    Get<ICollection>("a").SetCount(2);
    EXPECT_THAT(counts, testing::ElementsAre(2));
    EXPECT_EQ(stateChanges, 1);
    EXPECT_EQ(modifications, 1);
    EXPECT_EQ(Count("f"), 2);
    EXPECT_EQ(Errors().size(), 1u);
    invoker.RunPending();
}

TEST_F(SkinCollection, LeavesNoLoadToItsThreadThatACrashBrokeOff) {
    // A crash that the caller of a window procedure swallows ends a load without ending its scope. Later loads on the
    // thread, by the same parser or after the broken one is gone, and resizes outside them, are as if it had ended.
    const std::string content = R"(<COLLECTION id="r"><REPEAT count="40000"><STRING id="$item_id$.s"/></REPEAT>
        </COLLECTION>)";
    // Raw storage and placement new make a scope whose destructor does not run, which is the state
    // that a broken-off load leaves. There are two slots because the second scope is made while
    // the test is still running through the first.
    alignas(CLoadBudgetScope) std::byte brokenScopes[2][sizeof(CLoadBudgetScope)];
    auto other = std::make_unique<CSkinParser>(&log);
    new (brokenScopes[0]) CLoadBudgetScope(*other);
    // From here the scope in the first slot refers to a parser that no longer exists, so the next
    // load has to drop it without using that parser.
    other.reset();
    for (std::byte* brokenScope : brokenScopes) {
        SCOPED_TRACE(brokenScope == brokenScopes[0] ? "another parser, gone" : "the same parser");
        model.Clear();
        log.Clear();
        ASSERT_TRUE(LoadAll(content));
        // The load has ended its own scope and must not bring back the broken one as the current
        // one.
        EXPECT_EQ(CLoadBudgetScope::GetCurrent(), nullptr);
        // What the items replay outside a load spends a budget of their own.
        Resize("r", 3);
        EXPECT_EQ(Count("r"), 0);
        EXPECT_THAT(Errors(),
                    testing::ElementsAre(AnyOf(HasSubstr("replaying elements"), HasSubstr("creating model objects"))));
        // The pass over the first slot ends by leaving a broken scope of the fixture's own parser,
        // which is what the second pass starts with.
        new (brokenScopes[1]) CLoadBudgetScope(parser);
    }
}

// The links stand before the collection and name an item of it, so the items must exist by the
// time the links are made. The declared count of 5 is cut to the max_count of 2. Load creates what
// is referred to, so "voices[1].level" exists and "voices[0].level" does not.
TEST_F(SkinCollection, BuildsItsItemsBeforeTheLinksAndFollowsItsCount) {
    ASSERT_TRUE(Load(R"(
        <PARAM_LINK from="master" to="voices[1].level"/><PARAM_LINK from="size" to="voices.count"/>
        <COLLECTION id="voices" count="5" max_count="2" item_name="v"><PARAM id="$v$.level" max="9"/></COLLECTION>
        <PARAM id="master" max="9" default="4"/><PARAM id="size" min="-9" max="9" default="2"/>)"));
    EXPECT_EQ(Value("voices[1].level"), 4);
    EXPECT_FALSE(Has("voices[0].level"));

    Set("size", 3.9f);
    EXPECT_EQ(Count("voices"), 2);
    Set("size", 1);
    EXPECT_EQ(Count("voices"), 1);
    Set("size", -4);
    // The parameter itself reads 0 and not the -4 that the link sent: the range is applied to the
    // count object, not just to the number of items.
    EXPECT_EQ(Value("voices.count"), 0);
    EXPECT_FALSE(Has("voices[1].level"));
}

TEST_F(SkinCollection, AnnouncesAResizeAndAppliesACountSetMeanwhileAfterIt) {
    ASSERT_TRUE(LoadAll("<COLLECTION id='c' count='3'><PARAM id='$item_id$'/></COLLECTION>"));
    auto& collection = Get<ICollection>("c");
    std::string events;
    // Each event is written with a sign that tells whether "c[1]" exists at that moment. The
    // nested SetCount(2) is made while a resize is under way and has to wait until that one is
    // finished and announced.
    const Core::TScopedArgListener<int> changing(collection.GetCountChangingEventProvider(), [&](int count) {
        events += std::to_string(count) + (Has("c[1]") ? "+" : "-");
        collection.SetCount(2);
    });
    const Core::CScopedListener changed(collection.GetCountChangedEventProvider(),
                                        [&] { events += Has("c[1]") ? "+ " : "- "; });
    // Setting the count it already has raises no event, so the text starts with the next call.
    collection.SetCount(3);
    collection.SetCount(1);
    // Going to 1 announces "1+" while the item is still there, and "-" once it is gone. Then the
    // count set meanwhile is applied: "2-" before the item is built again, "+" after it.
    EXPECT_EQ(events, "1+- 2-+ ");
}

// A count of 0 makes size 0 and other 1, which sets the count to 1; that makes size 1 and other 0,
// which sets it back. The test needs the load to return, and accepts either count.
TEST_F(SkinCollection, GivesUpOnACountThatNeverSettles) {
    EXPECT_TRUE(Load(R"(<COLLECTION id="c"/><FORMULA_PARAM id="other" formula="1-size"/><PARAM id="size" max="1"/>
        <PARAM_LINK from="c.count" to="size"/><PARAM_LINK from="other" to="c.count"/>)"));
    EXPECT_LE(Count("c"), 1);
}

TEST_F(SkinCollection, ForEachFollowsItsSmallestSource) {
    ASSERT_TRUE(Load(R"(
        <FOREACH id="f" collection_id="a;b"><PARAM_LINK from="$a_item_id$.p" to="$b_item_id$.p"/></FOREACH>
        <COLLECTION id="a" count="2"><PARAM id="$item_id$.p" max="9" default="7"/></COLLECTION>
        <COLLECTION id="b" count="4"><PARAM id="$item_id$.p" max="9"/></COLLECTION>)"));
    // With sources of 2 and 4 items there are two links. "b[1].p" gets the 7 of "a[1].p", while
    // "b[2].p" has no partner and keeps its 0.
    EXPECT_EQ(Value("b[1].p"), 7);
    EXPECT_EQ(Value("b[2].p"), 0);

    Resize("a", 9);
    // The smaller source is now "b", so growing "a" to 9 gives 4 items.
    EXPECT_EQ(Count("f"), 4);
    EXPECT_EQ(Value("b[3].p"), 7);

    Resize("b", 1);
    Resize("b", 2);
    Set("a[1].p", 3);
    // "b[1]" was removed and built again, so the link must have been made anew for the new object
    // and not left on the old one.
    EXPECT_EQ(Value("b[1].p"), 3);
    EXPECT_THAT(Errors(), IsEmpty());
}

// The resize to 0 and back replaces both items, but the links and the curve reader go on with the
// objects they were given. The old "c[0]" therefore follows "in" to 5, and "out" is the mean of 5
// and 5. The name "c[0]" now finds the new parameter, which no link reaches and which keeps its
// default of 3.
TEST_F(SkinCollection, KeepsRemovedObjectsForThoseThatPointAtThem) {
    ASSERT_TRUE(LoadAll(R"(
        <COLLECTION id="c" count="2"><PARAM id="$item_id$" max="9" default="3"/><CURVE id="$item_id$.c" y_default="6"/>
        </COLLECTION>
        <PARAM id="in" max="9" default="3"/><PARAM id="out" max="9"/>
        <PARAM_LINK from="in" to="c[0]"/><PARAM_MULTI_LINK from="c[0];in" to="out"/>
        <CURVE_VALUE_PARAM id="read" curve_id="c[1].c" x_param_id="in"/>)"));
    Resize("c", 0);
    Resize("c", 2);

    Set("in", 5);
    EXPECT_EQ(Value("out"), 5);
    EXPECT_EQ(Value("read"), 6);
    EXPECT_EQ(Value("c[0]"), 3);
}

TEST_F(SkinCollection, DoesNotGrowInMemoryWhileItemsComeAndGo) {
    ASSERT_TRUE(LoadAll(R"(
        <COLLECTION id="c"><COLLECTION id="$item_id$.inner" item_name="i" count="2">
            <PARAM id="$i$" persistent="true"/></COLLECTION></COLLECTION>
        <FOREACH collection_id="c"><PARAM_LINK from="$c_item_id$.inner[0]" to="$c_item_id$.inner[1]"/></FOREACH>)"));
    const auto cycle = [&] {
        Resize("c", 3);
        Resize("c", 0);
        return CountLiveBlocks();
    };
    // The first cycle may allocate what is kept for good, so the second is compared with the first
    // and not with the state before it.
    const auto afterFirst = cycle();
    EXPECT_EQ(cycle(), afterFirst);
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(SkinCollection, SurvivesAnItemThatRemovesItself) {
    ASSERT_TRUE(LoadAll(R"(<COLLECTION id="c" count="1">
        <PARAM id="$item_id$.keep" max="1" default="1"/>
        <PARAM_LINK from="$item_id$.keep" to="c.count" trigger_condition="modify"/>
        <COLLECTION id="$item_id$.inner" item_name="i">
            <PARAM id="$i$"/><PARAM_LINK from="$i$" to="c.count"/></COLLECTION></COLLECTION>)"));
    // The link runs inside the item that it removes: "keep" goes to 0, the link sets "c.count" to
    // 0, and the collection takes away the item that holds both. Because of its trigger condition
    // the link acts on changes and not when it is made.
    Set("c[0].keep", 0);
    EXPECT_EQ(Count("c"), 0);

    Resize("c", 1);
    // Here the removal comes while the inner collection is still building. The first inner
    // parameter starts at 0 and sends that to "c.count", which removes the outer item together
    // with the collection at work.
    Resize("c[0].inner", 3);
    EXPECT_EQ(Count("c"), 0);
    EXPECT_FALSE(Has("c[0].inner[0]") || Has("c[0].inner[1]"));
}

TEST_F(SkinCollection, BuildsLaterItemsFromFilesUnderAnyLocale) {
    folder.Write("item.xml", R"(<ITEM><PARAM id="$name$" max="1" default="0.5"/></ITEM>)");
    ASSERT_TRUE(LoadAll(R"(<COLLECTION id="c">
        <VARIABLE id="name" value="$item_id$"/><INCLUDE file="item.xml"/></COLLECTION>)"));
    // The locale is changed after the load, so it is the later item that reads "0.5" from the file
    // under a decimal comma. Read by the rules of that locale, the number would end at the point
    // and give 0.
    const CCommaLocale locale;
    Resize("c", 1);
    EXPECT_EQ(Value("c[0]"), 0.5);
}

TEST_F(SkinCollection, ItemsLinkOnceAndRemoveOnlyTheirOwnObjects) {
    parser.SetRootElementName("");
    for (const char* name : {"c[0]", "taken"}) model.GetExposure().Expose(name);
    ASSERT_TRUE(parser.ParseFile(Write(R"(<PARAM id="taken" max="9" default="2"/><COLLECTION id="c" count="1">
        <MODEL><PARAM_LINK from="taken" to="$item_id$"/></MODEL><PARAM id="$item_id$" max="9"/><PARAM id="taken"/>
        </COLLECTION>)")
                                     .c_str()));
    EXPECT_EQ(Value("c[0]"), 2);
    // The item declares "taken" although the model has one already. That is logged once, and the
    // parse still succeeds.
    EXPECT_EQ(Errors().size(), 1u);

    Resize("c", 0);
    // The item did not create "taken", so removing the item leaves the outer parameter and its
    // value in place.
    EXPECT_EQ(Value("taken"), 2);
}

// The result of the load is ignored, because the empty and the duplicate id are errors in
// themselves. No other link leads from "a" to "b", so the 1 in "b" shows that an item's link
// worked, and its staying 1 after Disconnect shows that no such link is still connected.
TEST_F(SkinCollection, IsDisconnectedEvenWithoutANameOfItsOwn) {
    LoadAll(R"(<PARAM id="a" max="9"/><PARAM id="b" max="9"/>
        <COLLECTION id="" count="1"><PARAM_LINK from="a" to="b"/></COLLECTION>
        <COLLECTION id="a" count="1"><PARAM_LINK from="a" to="b"/></COLLECTION><FOREACH collection_id=""/>)");
    EXPECT_FALSE(Has(".count"));
    Set("a", 1);
    model.Disconnect();
    Set("a", 2);
    EXPECT_EQ(Value("b"), 1);
}

TEST_F(SkinCollection, EndlessNestingFailsAndSparesTheNextFile) {
    // The file includes itself from within a collection of 9 items, so each level would open nine
    // more without an end.
    const std::string nested = R"(<COLLECTION id="" count="9"><INCLUDE file="nested.xml"/></COLLECTION>)";
    folder.Write("nested.xml", "<PART>" + nested + "</PART>");

    EXPECT_FALSE(Load(nested));
    EXPECT_THAT(Errors(), Contains(HasSubstr("Recursion detected")));

    // Without the pre-pass it is the items themselves that nest.
    log.Clear();
    parser.ResetElementHandlers();
    factory.RegisterModelParseHandlers();
    EXPECT_FALSE(parser.ParseFile(Write(nested).c_str()));
    EXPECT_THAT(Errors(), Contains(HasSubstr("Recursion detected")));

    model.Clear();
    // The failed loads must have wound back the depth that they reached, or even this single level
    // would be refused as recursion.
    EXPECT_TRUE(LoadAll("<COLLECTION id='c' count='1'><PARAM id='$item_id$'/></COLLECTION>"));
    EXPECT_TRUE(Has("c[0]"));
}

}  // namespace
}  // namespace Quarn::SkinEngine
