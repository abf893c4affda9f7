#include "QuarnExt/DXPlugin/SoftSynth.h"

#include "QuarnExt/DXPlugin/Base/Registration.h"
#include "QuarnExt/DXPlugin/ClassIds.h"
#include "Tests/QuarnExt/DXPlugin/FilterFixture.h"
#include "Tests/Support/EventCounter.h"

namespace QuarnExt::DXPlugin {
namespace {

using namespace Quarn::Testing;
using Quarn::Audio::Plugin::IMIDICCSetting;

/// A tick lasts two milliseconds, or three samples for a host that has the better converter.
class CSequencer : public TSimpleComObject<IMfxOutputSink, IMfxTickConverter, IMfxTimeConverter> {
public:
    STDMETHODIMP OnEvent(IMfxInputPort*, const CMfxEvent* event) override {
        sent.push_back({event->ticks, event->channel, event->controller, event->value});
        return S_OK;
    }
    STDMETHODIMP_(LONG) TicksToMilliseconds(LONG ticks) override { return ticks * 2; }
    STDMETHODIMP_(LONG) MillisecondsToTicks(LONG milliseconds) override { return milliseconds / 2; }
    STDMETHODIMP ConvertTime(CMfxTime* time, EMfxTimeFormat format) override {
        return Answer(time, CMfxTime{format, format == EMfxTimeFormat::kSamples ? time->value * 3 : time->value / 3});
    }

    IUnknown* FindInterface(REFIID iid) override {
        return iid == __uuidof(IMfxTimeConverter) && !convertsTime ? nullptr : TSimpleComObject::FindInterface(iid);
    }

    bool convertsTime = false;
    std::vector<std::array<long, 4>> sent;
};

class SoftSynth : public CFilterFixture {
protected:
    static std::wstring GetListEntry() { return L"MfxSoftSynths\\" + ToRegistryString(kFilterClassId); }
    static void SetUpTestSuite() { WriteClassesValue(GetListEntry(), nullptr, L""); }
    static void TearDownTestSuite() { DeleteRegistryKeyTree(HKEY_CLASSES_ROOT, GetListEntry()); }

    static void Assign(IMIDICCSetting& setting, int channel, int number, float min, float max) {
        setting.SetChannel(channel);
        setting.SetNumber(number);
        setting.SetMin(min);
        setting.SetMax(max);
        setting.Enable(true);
    }

    IMIDICCSetting& GetInputSetting(int index) { return *m_controller.GetMIDIInputSettings().GetAt(index); }

    void Sequence(std::vector<std::pair<LONG, BYTE>> ticksAndValues) {
        std::vector<CMfxEvent> events;
        for (const auto& [ticks, value] : ticksAndValues) {
            events.push_back({ticks, 0, 0, EMfxEventType::kControlChange, 7, value, {}});
        }
        TMfxQueue<CMfxEvent> queue(events);
        EXPECT_EQ(m_synth->OnEvents(0, 0, 0, &queue), S_OK);
    }

    float GetGainAfter(int frames) {
        m_rig.Process(Constant(0.5f, frames));
        return GetParam(kGain);
    }

    const TComPtr<CSequencer> m_sequencer = MakeComObject<CSequencer>();
    const TComPtr<IMfxSoftSynth> m_synth = Query<IMfxSoftSynth>(GetFilter());
    TestHost::CAudioRig m_rig{GetFilter(), MakeWaveFormat(32, 2, 1000)};
};

TEST_F(SoftSynth, AControllerMovesTheParametersThatListenToIt) {
    Assign(GetInputSetting(kGain), 2, 7, 0, 2);
    GetInputSetting(kGain).SetResponse(Quarn::Math::kResponseSquare);
    Assign(GetInputSetting(kMode), 0, 7, 3, 1);

    SendMidi(*m_synth.Get(), 0x91, 7, 127);
    SendMidi(*m_synth.Get(), 0xB1, 8, 127);
    EXPECT_EQ(m_filter->IsDirty(), S_FALSE);

    SendMidi(*m_synth.Get(), 0xB0, 7, 127);
    EXPECT_THAT(m_hostLog->Take(), testing::ElementsAre("[2", "2=1"));
    SendMidi(*m_synth.Get(), 0xB1, 7, 64);
    EXPECT_NEAR(GetParam(kGain), 0.50791, 1e-5);
    EXPECT_EQ(m_filter->IsDirty(), S_OK);
}

TEST_F(SoftSynth, AnnouncesTheLastControllerEvenWhenItRepeatsOrTheQueueFails) {
    const auto& last = m_controller.GetLastMessage();
    CEventCounter announcements(last.GetEventProvider());
    TMfxQueue<CMfxShortMessage> queue({{0, 0xB0, 1, 2, 0}, {0, 0xBF, 0x83, 0x84, 0}, {0, 0x90, 5, 6, 0}});
    EXPECT_EQ(m_synth->OnInput(0, &queue), S_OK);
    queue.unreadableCount = 1;
    EXPECT_EQ(m_synth->OnInput(0, &queue), E_FAIL);

    EXPECT_EQ(announcements.GetCount(), 2);
    EXPECT_EQ(std::tuple(last.GetChannel(), last.GetNumber(), last.GetValue()), std::tuple(16, 3, 4));
}

TEST_F(SoftSynth, AppliesSequencedControllersInTheirBlockAndDropsLateOnes) {
    Assign(GetInputSetting(kGain), 0, 7, 0, 2);
    m_synth->Connect(&m_sequencer->GetInner());
    m_synth->OnStart(100);
    m_rig.Run();

    Sequence({{99, 127}, {105, 127}, {109, 0}});
    EXPECT_EQ(GetGainAfter(10), 1);
    EXPECT_EQ(GetGainAfter(10), 0);

    m_synth->OnLoop(100, 110);
    Sequence({{105, 127}});
    EXPECT_EQ(GetGainAfter(10), 0);
    EXPECT_EQ(GetGainAfter(10), 2);
}

TEST_F(SoftSynth, SendsOutputsAsControllersAtTheHostsTime) {
    Assign(*m_controller.GetMIDIOutputSettings().GetAt(CFakeCore::kPeak), 3, 20, 0, 1);
    Assign(*m_controller.GetMIDIOutputSettings().GetAt(CFakeCore::kApplied), 0, 21, 0, 0.5f);
    m_sequencer->convertsTime = true;
    m_synth->Connect(&m_sequencer->GetInner());
    m_synth->OnStart(100);
    m_rig.Run();
    GetGainAfter(30);

    m_synth->Disconnect();
    GetGainAfter(30);
    using Event = std::array<long, 4>;
    EXPECT_THAT(m_sequencer->sent, testing::ElementsAre(Event{110, 2, 20, 64}, Event{110, 0, 21, 127}));

    TComPtr<IMfxOutputSink> sink;
    EXPECT_EQ(Query<IMfxInputPort>(GetFilter())->GetOutputSink(sink.GetAddressOf()), S_FALSE);
}

TEST_F(SoftSynth, DescribesAMinimalInstrument) {
    EXPECT_EQ(m_synth->IsDrumPatch(-1, 127), S_FALSE);
    EXPECT_EQ(m_synth->IsValidPatch(0, 128), E_INVALIDARG);

    TComPtr<IMfxNameList> list;
    EXPECT_EQ(m_synth->GetNoteNames(-1, -1, list.GetAddressOf()), S_FALSE);
    ASSERT_EQ(m_synth->GetPatchNames(0, list.ReleaseAndGetAddressOf()), S_OK);
    char text[12];
    list->GetTitle(text, sizeof text);
    EXPECT_STREQ(text, "Default Pat");
    EXPECT_EQ(list->GetName(5, text, sizeof text), S_OK);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(list->GetName(128, text, sizeof text), E_INVALIDARG);

    ASSERT_EQ(m_synth->GetControllerNames(list.ReleaseAndGetAddressOf()), S_OK);
    const auto walk = Query<IMfxNameList2>(list.Get());
    IMfxNameList2::Position position;
    walk->GetFirstPosition(&position);
    std::string entries;
    for (int index; walk->GetNext(&position, &index, text, sizeof text) == S_OK;) {
        entries += std::to_string(index) + text;
    }
    EXPECT_EQ(entries, "7Volume10Pan");
}

}  // namespace
}  // namespace QuarnExt::DXPlugin
