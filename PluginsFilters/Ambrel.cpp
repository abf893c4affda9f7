/*
 * Measures how the energy of a stereo signal spreads between left and right, and shows it as
 * curves. SetParams converts user units into the sample-based settings of m_analysis, ProcessBlock
 * feeds it the two inputs, and OnUpdateOutputs has it rebuild its curves and marks them dirty if
 * anything changed. The curves are published as pointers into the object itself, so each
 * constructor must run SetupCurves.
 */
#include "PluginsFilters/Ambrel.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "PluginsFilters/Maker.h"
#include "Quarn/Audio/DSP/Algorithm/PanningValueToText.h"
#include "Quarn/Core/Numeric.h"
#include "Quarn/Math/Constants.h"

namespace PluginsFilters {

using namespace Quarn;
using namespace Quarn::Audio::DSP;
using namespace Quarn::DataModel::Objects;

namespace {

CParamInfo Continuous(const char* name, float min, float max, float defaultValue, const char* unit,
                      const char* format) {
    return {name, min, EParamType::Float, max, defaultValue, unit, std::make_unique<CParamValueToText>(format)};
}

CParamInfo Trigger(const char* name) { return {name, 0, EParamType::Trigger, 1, 0}; }

CCurveInfo LevelOverPosition(const char* name) {
    const CParamInfo position("Position", -kPositionLimit, EParamType::Float, kPositionLimit, 0, "",
                              std::make_unique<Algorithm::CPanningValueToText>(1.0f));
    return {name, position, CParamInfo("Value", 0, EParamType::Float, 1, 0)};
}

// Splits halfway between whole numbers: 0 gives PCosine, 1 Cosine and 2 Linear. The names listed
// for "Pan Law" in ParamTable must keep this order.
EPanLaw ToPanLaw(float value) {
    if (value > 1.5f) return EPanLaw::Linear;
    return value > 0.5f ? EPanLaw::Cosine : EPanLaw::PCosine;
}

/// Follows a two-state parameter, and says whether it has changed.
bool Toggles(bool& state, float value) {
    const bool previous = std::exchange(state, value > 0.5f);
    return state != previous;
}

}  // namespace

const CProductInfo& GetPluginProductInfo() {
    static const CProductInfo info("Tamsel's Ambrel", "1.91", kRightsNotice, kWebAddress);
    return info;
}

// The tables are built at the first call and only read after it: every new core copies them, on whichever thread the
// host creates it.
const Containers::IConstVector<IConstParamInfo>& CAmbrel::ParamTable() {
    // A row's place is its parameter number, so the rows must keep the order of EParam.
    static const CParamInfo rows[kParamCount] = {
        Continuous("Precision", 0, 200, 100, "%", "%.0f"),
        Continuous("Attack", 0, 500, 0, "ms", "%.0f"),
        Continuous("Release", 0, 2000, 700, "ms", "%.0f"),
        Continuous("Peak Reset", 0, 1, 0, "Hz", "%.2f"),
        Continuous("Abs Threshold", 0, 1, 0, "", "%.2f"),
        Continuous("Rel Threshold", 0, 100, 0, "%", "%.0f"),
        Continuous("Gain", -12, 12, 0, "dB", "%+.1f"),
        Trigger("Reset Peak"),
        Trigger("Reset Average"),
        {"Pan Law", 0, EParamType::Integer, 2, 0, "", std::make_unique<CEnumToText>(0, "P-Cosine;Cosine;Linear")},
    };
    static const CoreUtilities::TCollection<CParamInfo, IConstParamInfo> table(kParamCount, rows);
    return table;
}

const Containers::IConstVector<IConstCurveInfo>& CAmbrel::CurveTable() {
    static const CCurveInfo rows[kCurveCount] = {LevelOverPosition("Instant"), LevelOverPosition("Max"),
                                                 LevelOverPosition("Average"), LevelOverPosition("Zones")};
    static const CoreUtilities::TCollection<CCurveInfo, IConstCurveInfo> table(kCurveCount, rows);
    return table;
}

CAmbrel::CAmbrel() {
    GetInputParamInfos().CopyFrom(ParamTable());
    GetCurveInfos().CopyFrom(CurveTable());
    SetupCurves();
}

// m_curves is not copied, since its pointers would lead into the other object. The reset states
// are copied, so that a first SetParams with the same values does not count as a reset.
CAmbrel::CAmbrel(const CAmbrel& other)
    : IFilter(other),
      CBaseCoreDSPFilter(other),
      m_curveDirtyFlags(other.m_curveDirtyFlags),
      m_resetPeakState(other.m_resetPeakState),
      m_resetAverageState(other.m_resetAverageState) {
    SetupCurves();
}

void CAmbrel::SetupCurves() {
    static const Math::CConstantFunction outOfPhase(1);
    static const Math::CConstantFunction inPhase(0);
    m_zones.SetOperands(outOfPhase, inPhase, outOfPhase);
    m_zones.SetJoint(0, -1);
    m_zones.SetJoint(1, 1);

    m_curves.SetPointer(kInstantCurve, &m_analysis.GetInstantCurve());
    m_curves.SetPointer(kMaxCurve, &m_analysis.GetPeakCurve());
    m_curves.SetPointer(kAverageCurve, &m_analysis.GetAverageCurve());
    m_curves.SetPointer(kZonesCurve, &m_zones);
}

const CProductInfo& CAmbrel::GetProductInfo() const {
    static const CProductInfo info("Ambrel", "1.0", kRightsNotice, "See where your sound sits between the speakers.");
    return info;
}

const IProcessInfo& CAmbrel::GetProcessInfo() const {
    static const CInputInfo inputs[] = {CInputInfo("Left"), CInputInfo("Right")};
    static const CProcessInfo info(std::size(inputs), 0, inputs);
    return info;
}

// Always odd, so that the centre has a bin of its own.
int CAmbrel::GetBinCount(float precision) {
    // A precision of 100 gives 120 and so 121 bins; 200 gives 240 and so 241, which is kMaxBins.
    // The clamp keeps the count within the storage that m_analysis reserved when it was built.
    return 1 + std::clamp(Core::SaturateToInt(precision * 1.2f), 0, kMaxBins - 1) / 2 * 2;
}

void CAmbrel::SetParams(const IConstParamsValues& values) {
    const double rate = GetSampleRate();
    const auto inSamples = [&](EParam time) { return static_cast<float>(values.GetValue(time) * 0.001f * rate); };

    // A new bin count empties the bins and the curves; new times alone leave them as they are.
    m_analysis.SetResolution(GetBinCount(values.GetValue(kPrecision)), inSamples(kAttack), inSamples(kRelease));
    m_analysis.SetGain(static_cast<float>(std::pow(10.0, values.GetValue(kGain) * 0.05f)));
    m_analysis.SetRelativeThreshold(values.GetValue(kRelThreshold) * 0.01f);
    m_analysis.SetAbsoluteThreshold(values.GetValue(kAbsThreshold));
    // From full scales per second to full scales per sample. Without a sample rate the decay is 0
    // and peaks hold.
    m_analysis.SetPeakDecay(rate > 0 ? static_cast<float>(values.GetValue(kPeakDecay) / rate) : 0);
    m_analysis.SetPanLaw(ToPanLaw(values.GetValue(kPanLaw)));

    // Comes after SetResolution, which may clear the curves: both resets restart from the instant
    // curve as last built.
    if (Toggles(m_resetPeakState, values.GetValue(kResetPeak))) m_analysis.ResetPeak();
    if (Toggles(m_resetAverageState, values.GetValue(kResetAverage))) m_analysis.ResetAverage();
}

int CAmbrel::GetTailLength() const {
    // The energy falls to a tenth in each release time.
    constexpr float kReleasesToSilence = 6.5f;
    // Peaks that fall more slowly than this are not waited for.
    constexpr double kSlowestPeakDecay = 0.00001;

    const float peakDecay = m_analysis.GetPeakDecay();
    // At 48000 Hz a release of 700 ms asks for 33600 * 6.5 = 218400 samples. A peak decay of 0.5
    // Hz asks for about 96000; one of 0.4 Hz is under the limit and adds nothing. The limit also
    // keeps 0 out of the division.
    return std::max(Core::SaturateToInt(m_analysis.GetReleaseSamples() * kReleasesToSilence),
                    peakDecay > kSlowestPeakDecay ? Core::SaturateToInt(1 / peakDecay) : 0);
}

void CAmbrel::ProcessBlock(const IConstAudioStreams& inputs, IAudioStreams&, int sampleCount,
                           const IParamsVariations* variations) {
    if (inputs.GetCount() < 2) return;
    ApplyStartValues(variations);

    const auto samples = [&](int input) {
        return CStridedSamples{inputs.GetAt(input)->GetData(), inputs.GetAt(input)->GetStride()};
    };
    // The analysis takes the right channel first, hence input 1 before input 0.
    m_analysis.ProcessSamples(samples(1), samples(0), sampleCount);
}

void CAmbrel::OnUpdateOutputs() {
    // False when no sample, reset or changed display setting has come in since the last call; then
    // no curve is marked.
    if (m_analysis.UpdateCurves()) m_curveDirtyFlags.SetAllDirty();
}

}  // namespace PluginsFilters
