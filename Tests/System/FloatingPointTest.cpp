// A host that unmasks floating-point exceptions on its threads, as programs built with Delphi do, drives the DLL there.

#include <gtest/gtest.h>

#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "Tests/Support/FactorySkin.h"
#include "Tests/Support/FakeHost.h"
#include "Tests/Support/HostFloatingPoint.h"
#include "Tests/Support/InstalledPlugin.h"
#include "Tests/Support/StateChunk.h"
#include "Tools/TestHost/AudioRig.h"
#include "Tools/TestHost/PageWindow.h"

namespace {

using namespace Quarn::Testing;
using namespace QuarnExt::DXPlugin;
using namespace TestHost;

constexpr int kLongestBlock = 515;
constexpr DWORD kRate = 8000;
constexpr DWORD kParamCount = 11;
constexpr BYTE kControlChange = 0xB0, kVolume = 7;

/// Empty when the calls so far have not trapped and have left the thread's state as it was. The system's own window
/// code raises the inexact flag of the SSE unit, which the host masks, so where it runs the SSE unit's flags are only
/// checked for those that would trap.
std::string TellHarm(bool systemWindowsBetween = false) {
    const std::string traps = CDelphiFloatingPoint::TakeTraps();
    CFloatingPointState state = CFloatingPointState::Read();
    if (!traps.empty()) return traps;
    if (systemWindowsBetween && state.GetUnmaskedFlags() == 0) state.sse &= ~0x3Fu;
    if (state != CDelphiFloatingPoint::kState) return "left " + ToString(state);
    return "";
}

/// Silence, NaN, both infinities and subnormals, in pairs of every kind.
std::vector<float> MakeOddBlock(int frames) {
    static const float kValues[] = {0,      0,       0.5f,  -0.5f, 0.5f,   0.5f, NAN,  0.1f,   INFINITY, -INFINITY,
                                    1e-42f, -1e-42f, -0.0f, 0.25f, 1e-20f, 0,    -NAN, 1e-38f, FLT_MAX,  0};
    std::vector<float> samples(2 * frames);
    for (int k = 0; k < 2 * frames; ++k) samples[k] = kValues[(k + frames) % std::size(kValues)];
    return samples;
}

/// Noise that moves every curve.
std::vector<float> MakeNoiseBlock(int frames, int seed) {
    std::vector<float> samples(2 * frames);
    for (int k = 0; k < 2 * frames; ++k) samples[k] = std::sin(static_cast<float>(k * 7919 + seed * 104729)) * 0.7f;
    return samples;
}

class DelphiHost : public CInstalledPlugin {
protected:
    const CDelphiFloatingPoint m_host;
};

/// A host's callback that sets the x87 unit to 53-bit precision, as some drivers and runtimes do, and leaves it so. It
/// raises no flag, which would hide a control word left behind.
class CPrecisionSettingCallback : public TSimpleComObject<IMediaParamsUICallback> {
public:
    STDMETHODIMP ParamsBeginCapture(const DWORD*, DWORD) override { return S_OK; }
    STDMETHODIMP ParamsChanged(const DWORD*, DWORD, const MP_DATA*) override {
        const std::uint16_t control = 0x027F;
        asm volatile("fldcw %0" : : "m"(control));
        ++changes;
        return S_OK;
    }
    STDMETHODIMP ParamsEndCapture(const DWORD*, DWORD) override { return S_OK; }

    int changes = 0;
};

TEST_F(DelphiHost, StreamsSilenceOddValuesAndBlocksOfEveryLength) {
    {
        CAudioRig rig(CreatePlugin(), MakeWaveFormat(32, 2, kRate), std::nullopt, kLongestBlock);
        rig.Run();
        EXPECT_EQ(TellHarm(), "") << "starting";
        for (int frames = 1; frames <= kLongestBlock; ++frames) {
            const std::string silence = ToBytes<float>(std::vector<float>(2 * frames));
            const std::string odd = ToBytes<float>(MakeOddBlock(frames));
            EXPECT_TRUE(rig.Process(silence) == silence);
            EXPECT_TRUE(rig.Process(odd) == odd);
            ASSERT_EQ(TellHarm(), "") << frames << " frames";
        }
        EXPECT_EQ(rig.SendEndOfStream(), S_OK);
        ASSERT_EQ(TellHarm(), "") << "ending the stream";
    }
    EXPECT_EQ(TellHarm(), "") << "stopping";
}

TEST_F(DelphiHost, TakesValuesEnvelopesControllersAndStatesOfAnyKind) {
    {
        const TComPtr<IBaseFilter> filter = CreatePlugin();
        const auto params = Query<IMediaParams>(filter.Get());
        for (const float value : {NAN, INFINITY, -INFINITY, FLT_MAX, -FLT_MAX, 1e-42f, 0.5f}) {
            for (DWORD index = 0; index < kParamCount; ++index) {
                params->SetParam(index, value);
                AddSegment(filter.Get(), index, {0, 10'000'000, value, -value, MP_CURVE_SQUARE, 0});
                GetParam(filter.Get(), index);
            }
        }
        ASSERT_EQ(TellHarm(), "") << "automating";
        const auto synth = Query<IMfxSoftSynth>(filter.Get());
        for (int value = 0; value < 128; value += 7)
            SendMidi(*synth.Get(), kControlChange, kVolume, static_cast<BYTE>(value));
        ASSERT_EQ(TellHarm(), "") << "playing controllers";
        // Refused or not, as long as nothing traps.
        LoadChunk(*filter.Get(), MakeChunk("<version>2</version><inputParams><paramCount>10</paramCount>"
                                           "<param0>nan</param0><param6>1e39</param6></inputParams>"));
        EXPECT_EQ(LoadChunk(*filter.Get(), SaveChunk(*filter.Get())), S_OK);
        EXPECT_EQ(Query<IStaticFilterPreset>(filter.Get())->SetStaticPreset(1), S_OK);
        ASSERT_EQ(TellHarm(), "") << "storing";
    }
    EXPECT_EQ(TellHarm(), "") << "releasing";
}

// Whatever its own code did to the thread while the plug-in called it, a host gets its state back as it called in: a
// Delphi program's, and the usual one, every exception masked, where an inexact result has long been flagged.
TEST_F(DelphiHost, GetsItsOwnStateBackWhenItsCallbackLoadsAnotherControlWord) {
    const std::pair<const char*, CFloatingPointState> hosts[] = {{"Delphi", CDelphiFloatingPoint::kState},
                                                                 {"usual", {0x1F80, 0x037F, 0}}};
    for (const auto& [name, host] : hosts) {
        const TComPtr<IBaseFilter> filter = CreatePlugin();
        const auto callback = MakeComObject<CPrecisionSettingCallback>();
        Query<IMediaParamsSetUICallback>(filter.Get())->SetUICallback(callback.Get());
        CDelphiFloatingPoint::Load(host);
        volatile long double third = 1;
        third = third / 3;
        const CFloatingPointState before = CFloatingPointState::Read();
        const DWORD index = 1;
        const MP_DATA value = 0.5f;
        EXPECT_EQ(Query<IMediaParamsUICallback>(filter.Get())->ParamsChanged(&index, 1, &value), S_OK);
        EXPECT_EQ(callback->changes, 1);
        EXPECT_EQ(ToString(CFloatingPointState::Read()), ToString(before)) << name;
        EXPECT_EQ(CDelphiFloatingPoint::TakeTraps(), "");
    }
}

TEST_F(DelphiHost, OpensDrawsUsesAndClosesTheEditor) {
    {
        const TComPtr<IBaseFilter> filter = CreatePlugin();
        CAudioRig rig(filter, MakeWaveFormat(32, 2, kRate));
        rig.Run();
        std::optional<CPageWindow> page(std::in_place, *filter.Get());
        ASSERT_EQ(TellHarm(true), "") << "opening";

        // A second of audio in real time from a streaming thread of the host's own, with the curves moving as it
        // comes.
        std::atomic<bool> streaming = true;
        std::thread stream([&] {
            for (int block = 0; streaming; ++block) {
                rig.Process(ToBytes<float>(MakeNoiseBlock(kRate / 50, block)));
                Sleep(20);
            }
        });
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < 1000) {
            PumpMessages();
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
        streaming = false;
        stream.join();
        ASSERT_EQ(TellHarm(true), "") << "drawing";

        // Stopped, the filter applies what the editor changes at once, on the editor's thread.
        ASSERT_EQ(filter->Stop(), S_OK);
        ASSERT_EQ(TellHarm(true), "") << "stopping";
        const HWND background = FindSkinBackground(page->GetHandle());
        CMouse(background).Drag(GetKnobPlace(5), {GetKnobPlace(5).x, 300});
        CMouse(background).Click(kUndoButton);
        PressKey(background, VK_UP);
        PumpMessages();
        ASSERT_EQ(TellHarm(true), "") << "using";

        page.reset();
        PumpMessages();
    }
    EXPECT_EQ(TellHarm(true), "") << "closing";
}

}  // namespace
