/*
 * Checks single MIDI and automation settings and the last-message object: the XML they are stored
 * as, what happens to missing or unknown values, and when they raise events. The tests share the
 * rule that setting an equal value is silent, which they show by repeating a step and expecting no
 * further event. The final test puts a timer between a message and its listeners.
 */
#include <gtest/gtest.h>

#include "Quarn/Audio/Plugin/Settings/MIDIController.h"
#include "Quarn/Math/Function.h"
#include "Quarn/Runtime/ObjectsFactory.h"
#include "Tests/Support/EventCounter.h"
#include "Tests/Support/ManualTimerProvider.h"
#include "Tests/Support/XmlText.h"

namespace Quarn::Audio::Plugin {
namespace {

using namespace Testing;

// The values differ from those of a new setting, so that a field that was not copied or read is
// noticed.
CMIDICCSetting MakeSetting() {
    CMIDICCSetting setting;
    setting.SetChannel(3);
    setting.SetNumber(74);
    setting.Enable(true);
    setting.SetResponse(Math::kResponseSquareRoot);
    setting.SetMin(-6);
    setting.SetMax(0.5f);
    return setting;
}

TEST(MIDICCSetting, KeepsItsStoredForm) {
    const std::string stored =
        "<channel>3</channel><version>1</version><number>74</number><enabled>1</enabled>"
        "<curve>Square Root</curve><min>-6</min><max>0.5</max>";
    EXPECT_EQ(ToXml(MakeSetting()), stored);

    CMIDICCSetting read;
    CEventCounter changes(read.GetEventProvider());
    CEventCounter switches(read.GetEnableChangedEvent());
    // Reading raises one event for the whole setting, however many fields change. The second round
    // reads the same text, changes nothing and stays silent.
    for (const int expectedEvents : {1, 0}) {
        EXPECT_TRUE(read.DeSerialize(CXmlText(stored)));
        EXPECT_TRUE(read.Equals(MakeSetting()));
        EXPECT_EQ(changes.TakeCount(), expectedEvents);
        EXPECT_EQ(switches.TakeCount(), expectedEvents);
    }
}

TEST(MIDICCSetting, KeepsWhatIsAbsentButForTheResponse) {
    // The name of a response has to match in case, so the second text is as unknown as the third.
    // In each case reading reports failure and falls back to the linear response, while the other
    // fields keep their values.
    for (const char* stored : {"", "<curve>square root</curve>", "<curve>Cubic</curve>"}) {
        CMIDICCSetting setting = MakeSetting();
        const CEventCounter changes(setting.GetEventProvider());
        EXPECT_FALSE(setting.DeSerialize(CXmlText(stored)));

        CMIDICCSetting expected = MakeSetting();
        expected.SetResponse(Math::kResponseLinear);
        EXPECT_TRUE(setting.Equals(expected)) << stored;
        EXPECT_EQ(changes.GetCount(), 1);
    }
}

TEST(MIDICCSetting, WritesNoNameForAResponseOutOfRange) {
    // Writing reports failure and leaves out the curve, yet goes on with the fields after it, such
    // as the maximum.
    for (const int response : {-1, 13}) {
        CMIDICCSetting setting;
        setting.SetResponse(response);
        CXmlText xml;
        EXPECT_FALSE(setting.Serialize(xml));
        EXPECT_FALSE(xml.HasValue("curve"));
        EXPECT_TRUE(xml.HasValue("max"));
    }
}

TEST(MIDICCSetting, ListsAreCopiedThroughTheSettersAsFarAsBothGo) {
    CMIDICCSettings source(1);
    source.GetVector()[0] = MakeSetting();
    CMIDICCSettings target(2);
    CEventCounter changes(target.GetAt(0)->GetEventProvider());

    // Copying calls the setters one by one: channel, number, switch, response, minimum and maximum
    // make six events. The second copy finds equal values and makes none.
    for (const int expectedEvents : {6, 0}) {
        CopySettings(source, target);
        EXPECT_EQ(changes.TakeCount(), expectedEvents);
    }
    EXPECT_TRUE(MakeSetting().Equals(*target.GetAt(0)));
    // The source has one entry, so the second one of the target keeps its initial values.
    EXPECT_TRUE(CMIDICCSetting().Equals(*target.GetAt(1)));
}

TEST(MIDICCSetting, IsRegisteredUnderItsOwnIdOnly) {
    const auto& factory = Runtime::CObjectsFactory::GetInstance();
    const char* id = "{F6541269-6409-4db8-B203-22D1BA7AD106}";
    EXPECT_NE(factory.Create<CMIDICCSetting>(id), nullptr);
    // A known id asked for as an unrelated type gives null instead of an object of the wrong type.
    EXPECT_EQ(factory.Create<Math::IFunction>(id), nullptr);
}

TEST(AutomationSetting, ReadsItsSwitchAndNotifiesOfAChange) {
    CAutomationSetting setting;
    CEventCounter changes(setting.GetEventProvider());
    EXPECT_EQ(ToXml(setting), "<version>1</version><enabled>1</enabled>");

    // Without the switch reading fails, but the setting stays enabled and nobody is notified.
    EXPECT_FALSE(setting.DeSerialize(CXmlText("<version>1</version>")));
    EXPECT_TRUE(setting.IsEnabled());
    EXPECT_EQ(changes.TakeCount(), 0);

    EXPECT_TRUE(setting.DeSerialize(CXmlText("<version>1</version><enabled>0</enabled>")));
    EXPECT_FALSE(setting.IsEnabled());
    EXPECT_EQ(changes.TakeCount(), 1);
}

TEST(MIDICCMessage, AnnouncesARepeatOnlyWhenForced) {
    CMIDICCMessage message;
    CEventCounter changes(message.GetEventProvider());
    message.Assign(CMIDICCMessage(2, 7, 100), false);
    EXPECT_EQ(changes.TakeCount(), 1);
    message.Assign(CMIDICCMessage(2, 7, 100), false);
    message.SetNumber(7);
    EXPECT_EQ(changes.TakeCount(), 0);
    // Forcing makes an identical message count as news, which matters when a controller sends the
    // same value twice.
    message.Assign(CMIDICCMessage(2, 7, 100), true);
    EXPECT_EQ(changes.TakeCount(), 1);
}

TEST(MIDICCMessage, ItsProxyReportsOncePerPeriod) {
    CManualTimerProvider timers;
    CMIDICCMessage message;
    CConstMIDICCMessageTimerProxy proxy(message, timers);
    CEventCounter changes(proxy.GetEventProvider());

    // Ten changes fall into one period. Nothing is reported up to 49, and by 249 there has been a
    // single event, after which the proxy shows the last value, 10.
    for (int value = 1; value <= 10; ++value) message.SetValue(value);
    timers.Advance(49);
    EXPECT_EQ(changes.TakeCount(), 0);
    timers.Advance(200);
    EXPECT_EQ(changes.TakeCount(), 1);
    EXPECT_EQ(proxy.GetValue(), 10);

    // The new period replaces the old one; a timer left over would appear as a second entry.
    proxy.SetRefreshTime(20);
    EXPECT_EQ(timers.GetPeriods(), std::vector{20});
}

}  // namespace
}  // namespace Quarn::Audio::Plugin
