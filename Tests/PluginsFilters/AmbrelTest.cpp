/*
 * Checks the stereo analyser core CAmbrel from outside: its curves, texts, tail length, dirty
 * flags, clones and floating-point state. The fixture keeps one parameter set beside the core; Set
 * changes one value and hands over the whole set, Play feeds a short constant block and updates
 * the outputs, and Read takes a curve's value at a position. The centre is position 0, one channel
 * alone lies at -1 or 1, and equal samples in opposite phase show at both -1.5 and 1.5.
 */
#include "PluginsFilters/Ambrel.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "Quarn/Audio/DSP/FilterBypassManager.h"
#include "Tests/Support/AudioBlock.h"
#include "Tests/Support/Heap.h"
#include "Tests/Support/HostFloatingPoint.h"

namespace PluginsFilters {
namespace {

using namespace Quarn::Audio::DSP;
using namespace Quarn::Testing;
using enum CAmbrel::EParam;
using enum CAmbrel::ECurve;

class Ambrel : public testing::Test {
protected:
    void Set(CAmbrel::EParam param, float value) {
        m_params.SetValue(param, value);
        m_core.SetParams(m_params);
    }

    void Play(float left, float right) {
        m_core.Process(CAudioBlock::Repeat({left, right}, 4).GetArgs());
        m_core.UpdateOutputs();
    }

    float Read(CAmbrel::ECurve curve, float position) const {
        return m_core.GetCurves().GetValue(curve).GetValue(position);
    }

    // The cast is to a reference, so a curve of another kind throws std::bad_cast instead of
    // yielding a wrong count.
    int CountPoints() const {
        using Curve = Quarn::Math::TLUTFunction<Quarn::Math::CSplineTable>;
        return dynamic_cast<const Curve&>(m_core.GetCurves().GetValue(kInstantCurve)).GetTable().GetCount();
    }

    // Must stay ahead of m_params, whose initializer passes the core to StartCore.
    CAmbrel m_core;
    CParamsValues m_params = StartCore(m_core);
};

// A level is the root of half the pair's energy: 0.5 on both sides gives sqrt((0.25 + 0.25) / 2) =
// 0.5, and one side alone sqrt(0.25 / 2) = 0.35355. In opposite phase each end shows one channel's
// share, 0.35355 again.
TEST_F(Ambrel, ShowsEachSignalAtItsPosition) {
    const struct {
        float left, right, position, level;
    } cases[] = {{0.5f, 0.5f, 0, 0.5f},          {0, 0.5f, 1, 0.35355f},        {0.5f, 0, -1, 0.35355f},
                 {0.5f, -0.5f, -1.5f, 0.35355f}, {0.5f, -0.5f, 1.5f, 0.35355f}, {0.5f, 0.5f, 1, 0}};
    for (const auto& [left, right, position, level] : cases) {
        // Without a fresh start, the level that the second case puts at 1 could disturb the last
        // case, which expects nothing there.
        StartCore(m_core);
        Play(left, right);
        EXPECT_NEAR(Read(kInstantCurve, position), level, 1e-5) << left << ", " << right;
    }
}

TEST_F(Ambrel, DescribesItselfAndMarksTheOuterZones) {
    ASSERT_EQ(m_core.GetInputParamInfos().GetCount(), 10);
    EXPECT_STREQ(m_core.GetInputParamInfos().GetAt(kGain)->GetValueToText().GetText(3).GetString(), "+3.0");
    EXPECT_STREQ(m_core.GetInputParamInfos().GetAt(kPanLaw)->GetValueToText().GetText(2).GetString(), "Linear");
    EXPECT_STREQ(m_core.GetProcessInfo().GetInputs().GetAt(1)->GetName(), "Right");
    EXPECT_EQ(m_core.GetProcessInfo().GetOutputs().GetCount(), 0);

    // The side survives rounding: 0.004 reads 0% R, while 0 itself reads C. Of the two edges, -1
    // is marked and 1 is not.
    const struct {
        float position, zone;
        const char* text;
    } cases[] = {{-1, 1, "100% L"},   {-0.5f, 0, "50% L"}, {0, 0, "C"},
                 {0.004f, 0, "0% R"}, {1, 0, "100% R"},    {1.5f, 1, "150% R"}};
    const auto& axis = m_core.GetCurveInfos().GetAt(kZonesCurve)->GetXInfo();
    for (const auto& [position, zone, text] : cases) {
        EXPECT_EQ(Read(kZonesCurve, position), zone) << position;
        EXPECT_STREQ(axis.GetValueToText().GetText(position).GetString(), text);
    }
}

// The counts at 50, 100 and 200 fit 1.2 bins per unit plus one: 50 gives 61. Values past 200 stay
// at 241, and negative ones and NaN come down to a single bin.
TEST_F(Ambrel, PrecisionGivesAnOddAndBoundedNumberOfBins) {
    const std::pair<float, int> cases[] = {
        {100, 121}, {50, 61}, {1, 1},       {0, 1},
        {200, 241}, {-50, 1}, {1e30f, 241}, {std::numeric_limits<float>::quiet_NaN(), 1}};
    for (const auto& [precision, points] : cases) {
        Set(kPrecision, precision);
        EXPECT_EQ(CountPoints(), points) << precision;
    }
}

// The pair's level is sqrt((0.01 + 0.09) / 2) = 0.2236, and -12 dB multiplies it by 0.2512, which
// makes 0.05617. The law only moves the position, and a value halfway between two laws goes to the
// lower one: 0.5 acts as 0, and 1.5 as 1.
TEST_F(Ambrel, GainAndPanLawReachTheCurves) {
    Set(kGain, -12);
    Set(kRelease, 0);
    const std::pair<float, float> laws[] = {{0.5f, 0.625f}, {0.51f, 0.6f}, {1.5f, 0.6f}, {1.51f, 0.5f}};
    for (const auto& [law, position] : laws) {
        Set(kPanLaw, law);
        Play(0.1f, 0.3f);
        EXPECT_NEAR(Read(kInstantCurve, position), 0.05617, 1e-4) << law;
    }
}

TEST_F(Ambrel, TheTailCoversTheReleaseAndThePeaksFall) {
    EXPECT_EQ(m_core.GetTailLength(), 200655);
    Set(kRelease, 10);
    Set(kPeakDecay, 0.5f);
    EXPECT_NEAR(m_core.GetTailLength(), 88200, 1);
    // The peak decay weighs on the tail by a threshold: from 0.5 to 0.4 the tail drops from about
    // 88200 samples to 2866.
    Set(kPeakDecay, 0.4f);
    EXPECT_EQ(m_core.GetTailLength(), 2866);
}

TEST_F(Ambrel, ResetsActOnBothEdgesAndNotInBetween) {
    Set(kRelease, 0);
    for (const auto& [reset, curve] : {std::pair(kResetPeak, kMaxCurve), std::pair(kResetAverage, kAverageCurve)}) {
        for (const auto& [value, acts] : {std::pair(1.0f, true), std::pair(1.0f, false), std::pair(0.0f, true)}) {
            Play(1, 1);
            Play(0.125f, 0.125f);
            // No block follows the change, so SetParams itself must bring the curve down to the
            // latest level, 0.125. The second 1 is no edge and must leave the louder past in
            // place.
            Set(reset, value);
            EXPECT_EQ(Read(curve, 0) == 0.125f, acts) << reset << " to " << value;
        }
    }
}

TEST_F(Ambrel, FlagsItsCurvesOnlyWhenSomethingChanged) {
    IDirtyFlags& flags = m_core.GetCurveDirtyFlags();
    flags.GetAt(kZonesCurve)->ClearDirty();
    m_core.SetParams(m_params);
    // A block of one channel must leave the flag clear, just like parameters that did not change;
    // the two-channel block in Play then raises it.
    m_core.Process(CAudioBlock::Repeat({0.5f}, 4).GetArgs());
    m_core.UpdateOutputs();
    EXPECT_FALSE(flags.GetAt(kZonesCurve)->IsDirty());
    Play(0.5f, 0.5f);
    EXPECT_TRUE(flags.GetAt(kZonesCurve)->IsDirty());
}

TEST_F(Ambrel, ProcessingNeitherAllocatesNorTouchesTheAudio) {
    CAudioBlock block(2, MakeNoise(512));
    CParamsVariations variations(kParamCount);
    // Set directly and not through Set, so that the core first meets the new precision in the
    // variations, inside the counted stretch. The later count of 241 points shows that the change
    // of resolution did happen there.
    m_params.SetValue(kPrecision, 200);
    variations.SetRow(IParamsVariations::kValuesRow, m_params);
    CFilterBypassManager bypass;
    m_core.GetProcessInfo();

    const auto before = CountAllocations();
    bypass.Process(block.GetArgs(&variations), m_core);
    m_core.UpdateOutputs();
    bypass.SetBypass(true);
    bypass.Process(block.GetArgs(), m_core);
    EXPECT_EQ(CountAllocations(), before);
    EXPECT_EQ(CountPoints(), 241);
    EXPECT_EQ(block.samples, MakeNoise(512));
}

TEST_F(Ambrel, ACloneAnalysesOnItsOwn) {
    Play(0.5f, 0.5f);
    const auto clone = m_core.Clone();
    // The clone has had no parameters yet. This loud block must not show in its peak, which ends
    // at 0.25 and neither at 1 nor at the source's 0.5.
    clone->Process(CAudioBlock::Repeat({1, 1}, 4).GetArgs());
    clone->SetParams(GetDefaultValues(clone->GetInputParamInfos()));
    clone->Process(CAudioBlock::Repeat({0.25f, 0.25f}, 4).GetArgs());
    clone->UpdateOutputs();
    EXPECT_FLOAT_EQ(clone->GetCurves().GetValue(kMaxCurve).GetValue(0), 0.25f);
    EXPECT_FLOAT_EQ(Read(kMaxCurve, 0), 0.5f);
}

TEST_F(Ambrel, RaisesNoExceptionThatAHostUnmasksOnAnyBlock) {
    const std::vector<float> kOdd = {0,        0,         0.5f,   -0.5f,   0.5f,  0.5f,  NAN,    0.1f,
                                     INFINITY, -INFINITY, 1e-42f, -1e-42f, -0.0f, 0.25f, 1e-20f, 0};
    for (const float law : {0, 1, 2}) {
        Set(kPanLaw, law);
        for (int frames = 1; frames <= 515; ++frames) {
            const CDelphiFloatingPoint host;
            CAudioBlock silence(2, std::vector<float>(2 * frames));
            m_core.Process(silence.GetArgs());
            std::vector<float> odd(2 * frames);
            // The offset by frames moves the table on by one sample for each length, so that an
            // odd value falls now on the left channel and now on the right, and at changing places
            // in the block.
            for (int k = 0; k < 2 * frames; ++k) odd[k] = kOdd[(k + frames) % kOdd.size()];
            CAudioBlock block(2, odd);
            m_core.Process(block.GetArgs());
            m_core.ProcessSilence(silence.GetArgs());
            m_core.UpdateOutputs();

            // Read before the assertions, whose own arithmetic and formatting could alter the
            // flags.
            const auto left = CFloatingPointState::Read();
            ASSERT_EQ(CDelphiFloatingPoint::TakeTraps(), "") << "law " << law << ", " << frames << " frames";
            ASSERT_EQ(left.GetUnmaskedFlags(), 0u) << ToString(left);
            // The low six bits of the SSE register are sticky exception flags, which may differ;
            // the masks, rounding and flush modes above them must be as the host left them.
            ASSERT_EQ(left.sse & ~0x3Fu, CDelphiFloatingPoint::kState.sse) << ToString(left);
            ASSERT_EQ(left.x87Control, CDelphiFloatingPoint::kState.x87Control) << ToString(left);
        }
    }
}

}  // namespace
}  // namespace PluginsFilters
