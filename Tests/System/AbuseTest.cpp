// What a plug-in validator does to the DLL. Every choice is seeded, but the threads interleave as they will.

#include <gmock/gmock.h>

#include <atomic>
#include <cfloat>
#include <cmath>
#include <deque>
#include <future>
#include <random>
#include <set>
#include <thread>

#include "QuarnExt/DXPlugin/ClassIds.h"
#include "Tests/Support/FactorySkin.h"
#include "Tests/Support/FakeHost.h"
#include "Tests/Support/InstalledPlugin.h"
#include "Tests/Support/ModalDriver.h"
#include "Tests/Support/StateChunk.h"
#include "Tests/Support/SystemResources.h"
#include "Tools/TestHost/AudioRig.h"
#include "Tools/TestHost/PageWindow.h"

namespace {

using namespace Quarn::Testing;
using namespace QuarnExt::DXPlugin;
using namespace TestHost;

constexpr int kParamCount = 11;
constexpr BYTE kControlChange = 0xB0;
constexpr REFERENCE_TIME kSecond = 10'000'000;
/// The 32-bit programs run emulated.
constexpr int Scaled(int count) { return sizeof(void*) == 4 ? std::max(2, count / 10) : count; }

// A source of choices that repeats exactly for the same seed. The engine is not guarded against
// concurrent use, so each thread of the crowd has a CDice of its own.
class CDice {
public:
    explicit CDice(unsigned seed) : m_engine(seed) {}

    // Takes the remainder of the next number, so the result lies between 0 and bound - 1. A bound
    // of 0 would divide by zero.
    int Below(int bound) { return static_cast<int>(m_engine() % bound); }
    BYTE Byte() { return static_cast<BYTE>(Below(256)); }

    // Picks by position, so a choice that is listed more than once is that much likelier: in {a,
    // a, a, b, c} a comes up three times in five. The list must not be empty.
    template <class T>
    T OneOf(std::initializer_list<T> choices) {
        return choices.begin()[Below(static_cast<int>(choices.size()))];
    }
    void DoOneOf(std::initializer_list<std::function<void()>> actions) { OneOf(actions)(); }

    /// Mostly between `-limit` and `limit`.
    float Value(float limit) {
        if (Below(8) == 0) return OneOf({NAN, INFINITY, -INFINITY, FLT_MAX, -FLT_MAX, 1e19f, 1e-42f, -0.0f});
        // Moves in thousandths of the limit: for a limit of 12, a draw of 1500 becomes 500 and
        // then 6.
        return limit * static_cast<float>(Below(2001) - 1000) / 1000;
    }

    /// Mostly within the first second.
    REFERENCE_TIME Time() {
        return Below(8) == 0 ? OneOf<REFERENCE_TIME>({INT64_MIN, -kSecond, INT64_MAX}) : Below(kSecond);
    }

    std::string Audio(const WAVEFORMATEX& format, int frames) {
        std::string audio;
        // Adds one sample or byte at a time until the block has its full length. A 32-bit stereo
        // frame takes 8 bytes, so 37 frames make 296 bytes or 74 floats; 0 frames give an empty
        // string.
        while (std::ssize(audio) < frames * format.nBlockAlign) {
            audio += format.wBitsPerSample == 32 ? BytesOf(Value(1)) : BytesOf(Byte());
        }
        return audio;
    }

private:
    std::mt19937 m_engine;
};

/// The host's other threads. Each repeats a step of its own until the crowd goes. [GUI thread]
class CCrowd {
public:
    using Step = std::function<void(CDice&)>;

    CCrowd() = default;
    CCrowd(const CCrowd&) = delete;
    // Keeps serving messages until the last thread is done. A thread may be inside a call that
    // needs the GUI thread, and merely waiting for it here would block both for good.
    ~CCrowd() {
        m_leaving = true;
        HandleMessagesUntil([this] { return m_present == 0; });
    }

    void Add(Step step) {
        CMember& member = m_members.emplace_back();
        // Counted before the thread starts, so the destructor cannot find zero while a new thread
        // is still on its way.
        ++m_present;
        // The reference to the member stays valid, because growing a deque at its end moves no
        // element. The seed is the member's position from 1 on, so the threads make different
        // choices, and the same ones in each run.
        member.thread = std::async(std::launch::async, [this, &member, step, seed = m_members.size()] {
            CoInitializeEx(nullptr, COINIT_MULTITHREADED);
            for (CDice dice(seed); !m_leaving; ++member.steps) {
                const DWORD start = GetTickCount();
                // An exception is reported and goes no further. Were it to leave the loop, the
                // count of present threads would never fall and the destructor would wait for
                // ever.
                EXPECT_NO_THROW(step(dice));
                // However slow the machine, the GUI thread gets a turn between the calls that it serves.
                Sleep(1 + dice.Below(1 + GetTickCount() - start));
            }
            CoUninitialize();
            --m_present;
        });
    }

    /// Handles messages until each thread has taken that many more steps.
    void AwaitSteps(int count) {
        for (CMember& member : m_members) member.steps = 0;
        const auto hasAdvanced = [count](const CMember& member) { return member.steps >= count; };
        HandleMessagesUntil([&] { return std::ranges::all_of(m_members, hasAdvanced); });
    }

private:
    struct CMember {
        std::atomic<int> steps = 0;
        std::future<void> thread;
    };

    /// Asks after each message, because busy editors never let the queue run dry. The test's time limit ends a hang.
    static void HandleMessagesUntil(const std::function<bool()>& condition) {
        while (!condition()) {
            if (MSG message; PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
                DispatchMessageA(&message);
            } else {
                // The awaited counters change without sending a message, so the wait ends after
                // about 1 ms at the latest and the condition is asked again.
                MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
            }
        }
    }

    std::atomic<bool> m_leaving = false;
    std::atomic<int> m_present = 0;
    std::deque<CMember> m_members;
};

/// A state in which controller i drives parameter i, and far beyond its range.
std::string MakeControlledChunk() {
    std::ostringstream settings;
    for (int i = 0; i < kParamCount; ++i) {
        settings << "<setting" << i << "><channel>0</channel><number>" << i << "</number><enabled>1</enabled>"
                 << "<curve>Linear</curve><min>-100</min><max>300</max></setting" << i << ">";
    }
    return MakeChunk("<MIDIInputDefault>0</MIDIInputDefault><MIDIInputSettings>" + settings.str() +
                     "</MIDIInputSettings>");
}

std::string MakeSkinChunk(const std::string& file) {
    return MakeChunk("<GUI><useDefault>0</useDefault><skinFile>" + file + "</skinFile></GUI>");
}

/// One running instance, and the steps of the host's threads on it.
class CVictim {
public:
    explicit CVictim(WORD bits = 32) : m_format(MakeWaveFormat(bits, 2, 8000)) { m_rig.Run(); }

    IBaseFilter& GetFilter() const { return *m_filter.Get(); }
    int GetDeliveredBlocks() const { return m_deliveredBlocks; }

    /// [one thread]
    void Stream(CDice& dice) {
        const std::string audio = dice.Audio(m_format, dice.OneOf({0, 1, 37, CAudioRig::kBlockFrames}));
        const HRESULT result = m_rig.Send(audio, dice.Below(10) == 0 ? std::optional(dice.Time()) : std::nullopt);
        // WorkTransport may be stopping or flushing the filter at this moment, and then a block is
        // refused with one of the last two results.
        EXPECT_TRUE(result == S_OK || result == S_FALSE || result == VFW_E_WRONG_STATE) << std::hex << result;
        EXPECT_TRUE(m_rig.TakeOutput() == (result == S_OK ? audio : "")) << "the audio changed";
        m_deliveredBlocks += result == S_OK;

        if (dice.Below(100) > 0) return;
        m_rig.SendEndOfStream();
        // Anything that follows the end of the stream must be silence, which is the byte 0x80 in
        // unsigned 8-bit audio and 0 otherwise. No output at all passes too, since the search then
        // finds nothing.
        EXPECT_EQ(m_rig.TakeOutput().find_first_not_of(m_format.wBitsPerSample == 8 ? '\x80' : '\0'), audio.npos);
    }

    void Automate(CDice& dice) const {
        const auto params = Query<IMediaParams>(m_filter.Get());
        const auto controls = Query<IMediaParamsUICallback>(m_filter.Get());
        const DWORD index = dice.Below(kParamCount);
        const DWORD indexOrAll = dice.OneOf({index, index, index, IMediaParams::kAllParams, DWORD{kParamCount}});
        const float value = dice.Value(dice.OneOf({1, 12, 2000}));
        const auto curve = static_cast<MP_CURVE_TYPE>(1 << dice.Below(5));
        MP_ENVELOPE_SEGMENT segment{dice.Time(), dice.Time(), value, dice.Value(200), curve, 0};
        // Results are ignored, because many of these arguments deserve refusal. Captures are ended
        // twice as often as begun and so do not come in pairs.
        dice.DoOneOf(
            {[&] { params->SetParam(indexOrAll, value); }, [&] { params->AddEnvelope(indexOrAll, 1, &segment); },
             [&] { params->AddEnvelope(index, 1, &segment); },
             [&] { params->FlushEnvelope(indexOrAll, segment.rtStart, segment.rtEnd); },
             [&] { controls->ParamsChanged(&index, 1, &value); },
             [&] { dice.Below(3) ? controls->ParamsEndCapture(&index, 1) : controls->ParamsBeginCapture(&index, 1); }});

        MP_PARAMINFO info{};
        Query<IMediaParamInfo>(m_filter.Get())->GetParamInfo(index, &info);
        const float present = GetParam(m_filter.Get(), index);
        // Must hold after any of the calls above, including those of other threads. NaN fails both
        // comparisons, so it is caught as well.
        EXPECT_TRUE(present >= info.mpdMinValue && present <= info.mpdMaxValue) << index << " is " << present;
    }

    void PlayMidi(CDice& dice) const {
        const auto synth = Query<IMfxSoftSynth>(m_filter.Get());
        const auto controller = static_cast<BYTE>(dice.Below(kParamCount));
        TMfxQueue<CMfxEvent> events({{0, 0, dice.Byte(), EMfxEventType::kControlChange, controller, dice.Byte(), {}}});
        dice.DoOneOf({[&] { SendMidi(*synth.Get(), kControlChange, controller, dice.Byte()); },
                      [&] { SendMidi(*synth.Get(), dice.Byte(), dice.Byte(), dice.Byte()); },
                      [&] { synth->OnEvents(0, 0, 0, &events); }, [&] { synth->OnStart(0); }});
    }

    void UseState(CDice& dice) const {
        const auto presets = Query<IStaticFilterPreset>(m_filter.Get());
        wchar_t name[32];
        ULARGE_INTEGER size{};
        // Another thread may change the state between saving and loading, so the first action can
        // put back an older one. All five must succeed at any moment.
        dice.DoOneOf({[&] { EXPECT_EQ(LoadChunk(GetFilter(), SaveChunk(GetFilter())), S_OK); },
                      [&] { EXPECT_EQ(LoadChunk(GetFilter(), MakeControlledChunk()), S_OK); },
                      [&] { EXPECT_EQ(Query<IPersistStream>(m_filter.Get())->GetSizeMax(&size), S_OK); },
                      [&] { EXPECT_EQ(presets->SetStaticPreset(dice.Below(3)), S_OK); },
                      [&] { EXPECT_EQ(presets->GetStaticPresetName(dice.Below(3), name, std::size(name)), S_OK); }});
    }

    void WorkTransport(CDice& dice) const {
        const auto input = GetPin(GetFilter(), PINDIR_INPUT);
        // The order of a seek in a filter graph: flushing discards what is under way, and the new
        // segment follows once flushing has ended. Until EndFlush, Stream can see its blocks
        // refused.
        const auto seek = [&] {
            EXPECT_EQ(input->BeginFlush(), S_OK);
            EXPECT_EQ(input->EndFlush(), S_OK);
            EXPECT_EQ(input->NewSegment(dice.Time(), INT64_MAX, 1), S_OK);
        };
        dice.DoOneOf({[&] { EXPECT_EQ(m_filter->Stop(), S_OK); }, [&] { EXPECT_EQ(m_filter->Pause(), S_OK); },
                      [&] { EXPECT_EQ(m_filter->Run(0), S_OK); }, seek});
    }

private:
    const WAVEFORMATEX m_format;
    const TComPtr<IBaseFilter> m_filter = CreatePlugin();
    CAudioRig m_rig{m_filter, m_format};
    std::atomic<int> m_deliveredBlocks = 0;
};

/// Turns one of the factory skin's knobs, or clicks Undo or Redo.
void UseEditor(const CPageWindow& page, CDice& dice) {
    CMouse mouse(FindSkinBackground(page.GetHandle()));
    const auto knob = GetKnobPlace(dice.Below(kKnobCount));
    dice.DoOneOf({[&] {
                      // The drag ends anywhere from the top edge down to twice the knob's distance
                      // from it: with the knob at y = 100, from 0 to 199.
                      mouse.Drag(knob, {knob.x, dice.Below(2 * knob.y)});
                  },
                  [&] {
                      mouse.Click(dice.OneOf({kUndoButton, kRedoButton}));
                  }});
}

class Abuse : public CInstalledPlugin {
protected:
    CDice m_dice{0};
};

TEST_F(Abuse, AnyAudioPassesUnchangedAtEveryWidthRateAndBlockSize) {
    constexpr int kLargestBlock = 65536;
    const auto filter = CreatePlugin();
    for (const WORD bits : {8, 16, 32}) {
        const std::string audio = m_dice.Audio(MakeWaveFormat(bits, 2, kSampleRate), kLargestBlock);
        for (const DWORD rate : {8000, 44100, 192000}) {
            const WAVEFORMATEX format = MakeWaveFormat(bits, 2, rate);
            CAudioRig rig(filter, format, format, kLargestBlock);
            rig.Run();
            for (const int frames : {0, 1, kLargestBlock, 0, 1}) {
                const std::string block = audio.substr(0, frames * format.nBlockAlign);
                EXPECT_TRUE(rig.Process(block) == block) << bits << " bits, " << rate << " Hz, " << frames;
            }
        }
    }
}

TEST_F(Abuse, ThreadsDoEverythingAtOnceWhileTheEditorComesAndGoes) {
    for (const WORD bits : {16, 32}) {
        CVictim victim(bits);
        // Declared after the victim, so its threads are gone before the victim is.
        CCrowd crowd;
        crowd.Add(std::bind_front(&CVictim::Stream, &victim));
        for (const auto step : {&CVictim::Automate, &CVictim::Automate, &CVictim::PlayMidi, &CVictim::UseState,
                                &CVictim::UseState, &CVictim::WorkTransport}) {
            crowd.Add(std::bind_front(step, &victim));
        }

        // Six openings, or two in a 32-bit program, where 6 / 10 gives 0 and the lower limit
        // applies. The page closes at the end of each round while the threads go on.
        for (int opening = 0; opening < Scaled(6); ++opening) {
            crowd.AwaitSteps(20);
            const CPageWindow page(victim.GetFilter());
            for (int gesture = 0; gesture < 20; ++gesture) {
                UseEditor(page, m_dice);
                crowd.AwaitSteps(2);
            }
        }
        // Without this the test would pass even if each block had been refused.
        EXPECT_GT(victim.GetDeliveredBlocks(), 0);
    }
}

TEST_F(Abuse, SixteenInstancesStreamAndShowWhileOthersComeAndGoOnOtherThreads) {
    std::deque<CVictim> victims(16);
    // The order of these locals sets the order of the end: first the crowd's threads stop, then
    // the pages close, then the instances go.
    std::deque<CPageWindow> pages;
    CCrowd crowd;
    for (CVictim& victim : victims) {
        crowd.Add([&victim](CDice& dice) {
            victim.Stream(dice);
            victim.Automate(dice);
            Sleep(10);
        });
    }
    for (int thread = 0; thread < 2; ++thread) crowd.Add([](CDice& dice) { CVictim().UseState(dice); });

    for (int i = 0; i < Scaled(16); ++i) {
        UseEditor(pages.emplace_back(victims[i].GetFilter()), m_dice);
        crowd.AwaitSteps(1);
    }
    crowd.AwaitSteps(Scaled(20));
    for (const CVictim& victim : victims) EXPECT_GT(victim.GetDeliveredBlocks(), 0);
}

TEST_F(Abuse, PagesTakeTheirCallsInAnyOrderEvenAfterTheirWindowIsGone) {
    const CVictim victims[2];
    TComPtr<IPropertyPage> pages[2];
    // Declared after the pages, so at the end the window goes first and the pages are released
    // without it.
    std::optional<CHostWindow> window(std::in_place);
    CCrowd crowd;
    crowd.Add(std::bind_front(&CVictim::UseState, &victims[0]));

    for (int call = 0; call < Scaled(200); ++call) {
        TComPtr<IPropertyPage>& page = pages[m_dice.Below(2)];
        IUnknown* filter = &victims[m_dice.Below(2)].GetFilter();
        if (!page) {
            ASSERT_EQ(CreateInstance(kPageClassId, page), S_OK);
            page->SetObjects(1, &filter);
        }
        const RECT area{m_dice.Below(50), m_dice.Below(50), m_dice.Below(900), m_dice.Below(900)};
        const auto activate = [&] { page->Activate(window->GetHandle(), &area, FALSE); };
        const auto measure = [&] {
            PROPPAGEINFO info{};
            if (page->GetPageInfo(&info) == S_OK) CoTaskMemFree(info.pszTitle);
        };
        // Replacing the window destroys the old one, perhaps with a page still active in it.
        // SetObjects with a count of 0 takes the filter away.
        m_dice.DoOneOf({activate, activate, measure, [&] { page->Deactivate(); }, [&] { page->Move(&area); },
                        [&] {
                            page->Show(m_dice.OneOf({SW_HIDE, SW_SHOW}));
                        },
                        [&] { page->Apply(); }, [&] { page->SetObjects(m_dice.Below(2), &filter); },
                        [&] { page.Reset(); }, [&] { window.emplace(); }, [&] { crowd.AwaitSteps(1); }});
    }
}

/// The host interrupts the user, or the plug-in's own dialogs, from a message that it handles meanwhile.
class Interruption : public CInstalledPlugin {
protected:
    void Open() {
        // The page shows the filter of the old instance, so it closes before that instance is
        // replaced.
        m_page.reset();
        m_victim.emplace();
        m_page.emplace(m_victim->GetFilter());
        PumpMessages();
    }
    CMouse GetMouse() const { return CMouse(FindSkinBackground(m_page->GetHandle())); }

    // They reach the page and the instance through the members when called, so Open must have run.
    // The last one leaves neither, and a test may not touch them until the next Open.
    const std::function<void()> m_interruptions[3] = {
        [this] { LoadChunk(m_victim->GetFilter(), MakeSkinChunk("Skins/default.xml")); },
        [this] { m_page->GetPage().Deactivate(); },
        [this] {
            m_page.reset();
            m_victim.reset();
        }};
    CModalDriver m_user;
    std::optional<CVictim> m_victim;
    std::optional<CPageWindow> m_page;
};

TEST_F(Interruption, OfADragEndsTheGestureForTheHost) {
    for (const auto& interrupt : m_interruptions) {
        Open();
        const auto log = MakeComObject<CParamsLog>();
        Query<IMediaParamsSetUICallback>(&m_victim->GetFilter())->SetUICallback(log.Get());
        const auto knob = GetKnobPlace(0);
        CMouse mouse = GetMouse();
        mouse.MoveTo(knob);
        mouse.Press(knob);
        mouse.MoveTo({knob.x, knob.y - 20});
        // The gesture must have been logged as begun before the interruption, and as ended after
        // it, although the mouse button is never released.
        EXPECT_THAT(log->Take(), testing::Contains("[1"));
        interrupt();
        EXPECT_THAT(log->Take(), testing::Contains("1]"));
    }
}

TEST_F(Interruption, OfAMenuIsSurvived) {
    for (const auto button : {kMenuButton, kPanLawButton}) {
        for (const auto& interrupt : m_interruptions) {
            Open();
            m_user.menus.clear();
            // Set up before the click, because the interruption has to run while the menu is open.
            m_user.DismissMenu(interrupt);
            GetMouse().Click(button);
            EXPECT_TRUE(PumpUntil([&] { return !m_user.menus.empty(); }));
        }
    }
}

TEST_F(Interruption, OfAnOpeningFailsItAndKeepsNothing) {
    for (const bool onlyMeasures : {false, true}) {
        TComPtr<IPropertyPage> page;
        ASSERT_EQ(CreateInstance(kPageClassId, page), S_OK);
        m_victim.emplace();
        IUnknown* filter = &m_victim->GetFilter();
        LoadChunk(*filter, MakeSkinChunk("missing.xml"));
        page->SetObjects(1, &filter);

        // Runs inside the page's own call, while its error report is open. It takes the filter
        // from the page, drops the test's references and ends the report last, so the call resumes
        // when all that has gone.
        m_user.OnWindow("Skin Parsing Error", [&](HWND report) {
            page->SetObjects(0, nullptr);
            page.Reset();
            m_victim.reset();
            EndDialog(report, IDOK);
        });
        const CHostWindow host;
        const RECT area{0, 0, 400, 300};
        PROPPAGEINFO info{};
        EXPECT_EQ(onlyMeasures ? page->GetPageInfo(&info) : page->Activate(host.GetHandle(), &area, FALSE), E_FAIL);
        EXPECT_THAT(GetChildWindows(host.GetHandle()), testing::IsEmpty());
    }
}

TEST(Unloading, LeavesNothingOfTheEditorInAHostThatGoesOn) {
    const CComScope com;
    ASSERT_EQ(CServerLibrary(GetBuiltFile("Ambrel.dll")).Register(), S_OK);
    const CHostWindow host;
    const LONG_PTR procedure = GetWindowLongPtrA(host.GetHandle(), GWLP_WNDPROC);
    const int windows = CountWindows();

    for (int round = 0; round < 2; ++round) {
        std::set<std::string> classes;
        {
            CVictim victim;
            const CPageWindow page(victim.GetFilter());
            const RECT area{0, 0, 400, 300};
            // Moves the editor from its own page window into the host window that outlives the
            // DLL.
            page.GetPage().Deactivate();
            ASSERT_EQ(page.GetPage().Activate(host.GetHandle(), &area, FALSE), S_OK);
            PumpMessages();
            // Goes down through the first child at each level and stops at a window without
            // children, noting the window classes on the way.
            for (HWND window = host.GetHandle(); (window = GetWindow(window, GW_CHILD));) {
                char name[256];
                classes.emplace(name, GetClassNameA(window, name, sizeof name));
            }
        }
        // Kept just as the key for looking up window classes below; it no longer names a loaded
        // module by then.
        const HMODULE module = GetModuleHandleA("Ambrel.dll");
        // A delay of 0 unloads at once what COM would otherwise keep for a while.
        CoFreeUnusedLibrariesEx(0, 0);
        // Earlier tests' threads loaded the DLL in the multithreaded apartment too, which their host threads keep.
        std::thread([] {
            CoInitializeEx(nullptr, COINIT_MULTITHREADED);
            CoFreeUnusedLibrariesEx(0, 0);
            CoUninitialize();
        }).join();
        // Ends the test here if the DLL is still loaded, as the checks below mean something only
        // without it.
        ASSERT_EQ(GetModuleHandleA("Ambrel.dll"), nullptr);

        EXPECT_EQ(GetWindowLongPtrA(host.GetHandle(), GWLP_WNDPROC), procedure);
        EXPECT_EQ(CountWindows(), windows);
        EXPECT_FALSE(classes.empty());
        for (WNDCLASSA info; const std::string& name : classes)
            EXPECT_FALSE(GetClassInfoA(module, name.c_str(), &info)) << name;
        // Repainting sends messages to the windows, and a procedure left pointing into the
        // unloaded DLL would crash here.
        RedrawWindow(host.GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
        PumpMessages();
    }
    EXPECT_EQ(CServerLibrary(GetBuiltFile("Ambrel.dll")).Unregister(), S_OK);
}

}  // namespace
