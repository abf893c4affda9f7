/*
 * Checks the model itself: the dictionary that holds its objects, the exposure rules that decide
 * which names are wanted, and the ways objects get in and out. Some tests drive the dictionary or
 * the exposure directly; the others add objects to a fixture's model and look at names, ownership,
 * events and refresh times. The last two share one markup and pass its exposed objects to a second
 * model, once as the same objects and once through proxies.
 */
#include "Quarn/SkinEngine/Model/SkinModel.h"

#include <cfloat>

#include "Quarn/DataModel/Proxies/TimerProxy.h"
#include "Quarn/SkinEngine/Model/ModelFiles.h"
#include "Tests/Support/EventCounter.h"
#include "Tests/Support/ModelFixture.h"
#include "Tests/Support/Params.h"

namespace Quarn::SkinEngine {
namespace {

using namespace DataModel;
using namespace Testing;
using Objects::IConstParamInfo;
using testing::ElementsAre;

struct SkinModel : testing::Test, CModelFixture {};

/// Appends its letter to a text when it dies.
class CMortalParam : public Objects::CCaptureParam {
public:
    CMortalParam(std::string& deaths, char letter) : m_deaths(deaths), m_letter(letter) {}
    ~CMortalParam() override { m_deaths += m_letter; }

private:
    // Refers to the test's own string, which therefore has to outlive every parameter that writes
    // to it.
    std::string& m_deaths;
    char m_letter;
};

// The order is minimum, default, maximum, and the comparisons below rely on it.
std::vector<float> GetRange(const IConstParam& param) {
    return {param.GetInfo().GetMin(), param.GetInfo().GetDefault(), param.GetInfo().GetMax()};
}

TEST(ObjectsDictionary, ReportsRemovalsWhileTheEntryIsStillThere) {
    CDynamicObjectsDictionary dictionary;
    std::string events;
    // Looks the entry up while its event is being handled. An entry that is already gone, or not
    // yet there, would be recorded as "?" instead of its name.
    const auto record = [&](char sign) {
        return
            [&, sign](const auto& entry) { events += sign + std::string(dictionary.Find(entry.id) ? entry.id : "?"); };
    };
    using Listener = Core::TScopedArgListener<const ISkinDynamicObjectsDictionary::Entry&>;
    const Listener added(dictionary.GetAddedEvent(), record('+'));
    const Listener removed(dictionary.GetRemovedEvent(), record('-'));

    // The second "a" is not added and raises no event, while "A" counts as a different name.
    for (const char* id : {"a", "A", "b", "a"}) dictionary.Add(id, std::make_unique<Runtime::CDynamicObject>());
    // Detaching hands the object over together with its ownership. The entry is gone afterwards,
    // so a second attempt comes back empty.
    EXPECT_TRUE(dictionary.Detach("a").IsOwned());
    EXPECT_FALSE(dictionary.Detach("a"));
    dictionary.Remove("A");
    dictionary.Remove(nullptr);
    dictionary.RemoveAll();

    // Detach and Remove each report their entry. Removing null does nothing, and RemoveAll drops b
    // without an event.
    EXPECT_EQ(events, "+a+A+b-a-A");
    EXPECT_EQ(dictionary.Find("b"), nullptr);
}

TEST(SkinModelExposure, AnswersForDerivedNamesAndPatterns) {
    CSkinModelExposure exposure;
    for (const char* name : {"meter.*", "gain.min", "shape.y_info", "map.z_info"}) exposure.Expose(name);

    // The answer is a set of bits: 1 for the name itself, 2 for its info, 8 for its minimum, 16
    // for its maximum. "meter.*" matches "meter.level" and anything derived from it, hence 31, but
    // not plain "meter", which loses the 1 and gives 30.
    EXPECT_EQ(exposure.GetParamExposure("meter.level"), 31);
    EXPECT_EQ(exposure.GetParamExposure("meter"), 30);
    EXPECT_EQ(exposure.GetParamExposure("gain"), 8);
    EXPECT_EQ(exposure.GetCurveExposure("shape"), 2);
    // "map.z_info" is a name that a surface has and a curve does not, so the same exposure answers
    // 0 here and 2 below.
    EXPECT_EQ(exposure.GetCurveExposure("map"), 0);
    EXPECT_EQ(exposure.GetSurfaceExposure("map"), 2);
    EXPECT_FALSE(exposure.IsExposed("Meter.level"));
}

TEST(SkinModelExposure, LooksOnceForNamesThatNothingDerivesFrom) {
    CSkinModelExposure exposure;
    for (const char* name : {"led.visible", "a.b.c.info", "x.y_info", ".max", "solo"}) exposure.Expose(name);
    struct SCase {
        const char* name;
        int param, curve, surface;
    };
    // The answers are those of asking for each derived name; names that no exposed one begins with take one lookup.
    for (const SCase& test : {SCase{"led.visible", 1, 1, 1}, SCase{"led", 0, 0, 0}, SCase{"led.focus", 0, 0, 0},
                              SCase{"a.b.c", 2, 0, 0}, SCase{"a.b", 0, 0, 0}, SCase{"x", 0, 2, 2}, SCase{"", 16, 0, 0},
                              SCase{nullptr, 16, 0, 0}, SCase{"solo", 1, 1, 1}, SCase{"sol", 0, 0, 0}}) {
        SCOPED_TRACE(test.name ? test.name : "null");
        EXPECT_EQ(exposure.GetParamExposure(test.name), test.param);
        EXPECT_EQ(exposure.GetCurveExposure(test.name), test.curve);
        EXPECT_EQ(exposure.GetSurfaceExposure(test.name), test.surface);
    }
    // The difference covers two questions and must be 2, one lookup each, although a parameter has
    // several derived names that could be asked for.
    const std::uint64_t before = exposure.GetLookupCount();
    EXPECT_EQ(exposure.GetParamExposure("led.mouse_over"), 0);
    EXPECT_EQ(exposure.GetSurfaceExposure("led.opacity"), 0);
    EXPECT_EQ(exposure.GetLookupCount() - before, 2u);

    // A pattern may match any derived name.
    exposure.Expose("knob*.info");
    EXPECT_EQ(exposure.GetParamExposure("knob1"), 2);
    EXPECT_EQ(exposure.GetParamExposure("led.focus"), 0);
}

TEST_F(SkinModel, OwnsEvenRefusedObjectsAndDestroysTheNewestFirst) {
    std::string deaths;
    EXPECT_TRUE(model.AddObject("a", std::make_unique<CMortalParam>(deaths, '1')));
    // The name is taken, so the call fails, but the model keeps the object all the same until it
    // is cleared.
    EXPECT_FALSE(model.AddObject("a", std::make_unique<CMortalParam>(deaths, '2'), kExposeUnfiltered));
    // With nothing to expose, the call succeeds and the object is destroyed without waiting for
    // Clear.
    EXPECT_TRUE(model.AddObject("unwanted", std::make_unique<CMortalParam>(deaths, '3'), 0));
    // Just "b.info" becomes visible. The parameter behind it has to stay alive for it, so the 4 is
    // missing from the deaths until Clear.
    EXPECT_TRUE(model.AddObject("b", std::make_unique<CMortalParam>(deaths, '4'), kExposeInfo));
    model.AddOwnedObject(nullptr);

    EXPECT_THAT(Errors(), ElementsAre("'a' : this object identifier already exists, use another identifier."));
    EXPECT_FALSE(Has("a.info") || Has("unwanted") || Has("b"));
    EXPECT_TRUE(Has("b.info"));
    EXPECT_EQ(deaths, "3");
    // Clear has to run inside the test, because the string is a local and goes before the
    // fixture's model does. The remaining objects die in the order 4, 2, 1.
    model.Clear();
    EXPECT_EQ(deaths, "3421");
    EXPECT_FALSE(Has("a"));
}

TEST_F(SkinModel, ShowsTheBoundsOfAParameterAsParameters) {
    CTestParam param(-12, 12, 0);
    param.EditInfo().SetName("Gain");
    // The cast selects the read-only form: neither the parameter nor its bounds can then be found
    // as a changeable IParam. The same parameter is added again below as "free", whose bounds can
    // be set.
    model.AddObject("fixed", static_cast<IConstParam&>(param), 31);
    model.AddObject("free", param, 31);

    EXPECT_EQ(FindModelObject<IParam>("fixed", model.GetObjects()), nullptr);
    EXPECT_EQ(FindModelObject<IParam>("fixed.min", model.GetObjects()), nullptr);
    EXPECT_THAT(GetRange(Get<IConstParam>("fixed.min")), ElementsAre(-12, -12, -12));
    EXPECT_THAT(GetRange(Get<IConstParam>("fixed.default")), ElementsAre(-12, 0, 12));
    // A changeable bound takes any float, so it can be moved past its current 12.
    EXPECT_THAT(GetRange(Get<IConstParam>("free.max")), ElementsAre(-FLT_MAX, 12, FLT_MAX));
    EXPECT_STREQ(Get<IConstParam>("fixed.max").GetInfo().GetName(), "Gain Max");

    CEventCounter changes(Get<IConstParam>("fixed.max").GetValueChangedEvent());
    // Both names stand for one parameter, so a maximum set through "free" shows in the info and
    // the bound of "fixed", with one event.
    Set("free.max", 50);
    EXPECT_EQ(Get<IConstParamInfo>("fixed.info").GetMax(), 50);
    EXPECT_EQ(Value("fixed.max"), 50);
    EXPECT_EQ(changes.GetCount(), 1);
}

TEST_F(SkinModel, ReportsChangesOfPersistentObjectsUntilTheyAreRemoved) {
    CTestParam quiet, loud;
    model.AddObject("quiet", quiet);
    model.AddObject("loud", loud);
    ASSERT_TRUE(model.SetPersistent("quiet", false) && model.SetPersistent("loud", true) && model.SetExposed("loud"));
    // Registering an object a second time fails, even with the same flag, and so does a name that
    // the model does not have.
    EXPECT_FALSE(model.SetPersistent("loud", true) || model.SetExposed("loud") || model.SetPersistent("none", true));
    CEventCounter changed(model.GetStateChangedEvent()), modified(model.GetStateModifiedEvent());

    quiet.SetValue(1);
    loud.SetValue(1);
    // The parameter itself lives on after its removal, so the next SetValue shows that the model
    // no longer listens to it. Disconnect does the same for all that is left.
    model.RemoveObject("loud");
    loud.SetValue(0);
    model.Disconnect();
    quiet.SetValue(0);

    // The changes of quiet and loud made before the removal both count here, while only that of
    // loud, registered with true, counts as a modification.
    EXPECT_EQ(changed.GetCount(), 2);
    EXPECT_EQ(modified.GetCount(), 1);
    EXPECT_FALSE(Has("loud") || model.GetPersistentObjects().Find("loud") || model.GetExposedObjects().Find("loud"));
}

TEST_F(SkinModel, TakesTheRefreshTimesOfEarlierObjectsFromItsRoot) {
    CTestParam source;
    for (const char* id : {"a", "b", "c"}) {
        model.AddObject(id, std::make_unique<Objects::CConstCaptureParamTimerProxy>(source, timers));
    }
    // The objects are already in the model when the root is read. b has a time of its own, a takes
    // the general 40, and the negative time for c is passed over in favour of 40.
    ASSERT_TRUE(Load("", "refresh_time_ms='40' b_refresh_time='15' c_refresh_time='-1'"));

    EXPECT_EQ(Get<Core::IRefreshTime>("a").GetRefreshTime(), 40);
    EXPECT_EQ(Get<Core::IRefreshTime>("b").GetRefreshTime(), 15);
    EXPECT_EQ(Get<Core::IRefreshTime>("c").GetRefreshTime(), 40);
    // The proxies were built on source, a local that goes before the fixture's model, so they are
    // removed while it still exists.
    model.Clear();
}

// Covers each way to be exposed or not: by attribute, through the separate list for the collection
// item, and not at all for "private", which is merely persistent.
constexpr const char* kExposing = R"(
    <PARAM id="level" max="9" exposed="true"/><STRING id="title" default="hi" exposed="true"/>
    <FORMULA_CURVE id="line" formula="x*level" exposed="true"/><PARAM id="private" persistent="true"/>
    <COLLECTION id="c" count="1" exposed="true"><PARAM id="$item_id$.p" max="9" default="3"/></COLLECTION>
    <EXPOSED_OBJECTS object_ids="c[0].p"/>)";

TEST_F(SkinModel, ImportsTheRequestedObjectsOfAnotherThemselves) {
    ASSERT_TRUE(ParseModelFile(&log, Write(kExposing, "id='shared'").c_str(), model));
    CModelFixture target;
    // The id of the imported model becomes the prefix of its names. This pattern lets
    // "shared.level" through and leaves out "shared.title".
    target.model.GetExposure().Expose("shared.l*");

    EXPECT_TRUE(ImportExposedObjects(target.model, model, &target.model.GetExposure()));
    EXPECT_EQ(&target.Get<IParam>("shared.level"), &Get<IParam>("level"));
    EXPECT_FALSE(target.Has("shared.title"));

    // Without a filter every exposed object is wanted. "shared.level" is already taken, so the
    // call returns false, yet it goes on and adds the title.
    EXPECT_FALSE(ImportExposedObjects(target.model, model, nullptr));
    EXPECT_TRUE(target.Has("shared.title"));
    EXPECT_FALSE(target.Has("shared.private"));
}

TEST_F(SkinModel, PublishesProxiesThatOutlastARemovedItem) {
    ASSERT_TRUE(Load(kExposing));
    CModelFixture target;
    ASSERT_TRUE(PublishModelObjects(target.model, model, nullptr));
    EXPECT_FALSE(target.Has("c"));
    EXPECT_EQ(target.Text("title"), "hi");

    // The value passes to the source at once, but the published curve catches up when the target's
    // queue runs. At x = 4 it reads 0 before that and 4 * 2 = 8 afterwards.
    target.Set("level", 2);
    EXPECT_EQ(Value("level"), 2);
    EXPECT_EQ(target.Get<IConstCurve>("line").GetValue().GetValue(4), 0);
    target.invoker.RunPending();
    EXPECT_EQ(target.Get<IConstCurve>("line").GetValue().GetValue(4), 8);

    // Removes the item behind the published c[0].p. The proxy stays in the target and still
    // applies the range it knew, so 20 becomes 9.
    Get<ICollection>("c").SetCount(0);
    invoker.RunPending();
    target.Set("c[0].p", 20);
    target.invoker.RunPending();
    EXPECT_EQ(target.Value("c[0].p"), 9);
}

}  // namespace
}  // namespace Quarn::SkinEngine
