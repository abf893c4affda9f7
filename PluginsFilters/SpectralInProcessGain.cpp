/*
 * Weights the bands of a signal in the linear domain and keeps curves of the result. Row 0 of
 * m_rows holds the gains and crossover frequencies in force, and the rows above it hold
 * increments. SetParams fills row 0 and sets the direction of the fades; ProcessBlock fills the
 * other rows, then runs each sample through ProcessSample and moves the rows on. The curves are
 * function objects wired together once per object, so OnUpdateOutputs only has to renew the gains
 * and responses at their base.
 */
#include "PluginsFilters/SpectralInProcessGain.h"

#include <algorithm>
#include <numbers>

#include "PluginsFilters/Maker.h"
#include "Quarn/Audio/DSP/Fade.h"
#include "Quarn/Core/Numeric.h"

namespace PluginsFilters {

using namespace Quarn;
using namespace Quarn::Audio::DSP;
using namespace Quarn::DataModel::Objects;

namespace {

constexpr float kLowestFrequency = 20;
constexpr float kHighestFrequency = 20000;
constexpr float kGainRange = 24;  // dB
constexpr double kTailSeconds = 1;

int ToNearestInt(float value) { return Core::SaturateToInt(Math::FunctionsLibrary::Round(value)); }

}  // namespace

CSpectralInProcessGain::CSpectralInProcessGain() {
    DescribeParams();
    DescribeCurves();
    WireCurves();
}

// m_bands is left out, so fades start at 1 with no step, and the curves are wired to this object's
// own members.
CSpectralInProcessGain::CSpectralInProcessGain(const CSpectralInProcessGain& other)
    : IFilter(other),
      CBaseCoreDSPFilter(other),
      m_splitter(other.m_splitter),
      m_rows(other.m_rows),
      m_angleScale(other.m_angleScale),
      m_fadeStep(other.m_fadeStep),
      m_curveDirtyFlags(other.m_curveDirtyFlags) {
    WireCurves();
}

void CSpectralInProcessGain::DescribeParams() {
    constexpr float kDefaultFrequencies[kMaxBands - 1] = {200, 2000};

    auto& infos = GetInputParamInfos().GetVector();
    // The highest band ends at its gain, so the last index is that of its kGain: with three bands
    // 1 + 2 * 6 + 3 = 16, which makes 17 parameters. This needs kFrequency and kOrder to stay
    // behind kGain in EBandParam.
    infos.SetSize(GetParamIndex(kMaxBands - 1, kGain) + 1);
    infos[kBandCountParam].CopyFrom(CParamInfo("Bands", 1, EParamType::Integer, kMaxBands, kMaxBands));

    for (int band = 0; band < kMaxBands; ++band) {
        const auto describe = [&](EBandParam param, const char* name, EParamType type, float min, float max,
                                  float defaultValue, const char* unit = "") {
            const Core::CCharString numbered = Core::FormatText("%s %d", name, band + 1);
            infos[GetParamIndex(band, param)].CopyFrom(
                CParamInfo(numbered.GetString(), min, type, max, defaultValue, unit));
        };
        describe(kBypass, "Bypass", EParamType::Boolean, 0, 1, 0);
        describe(kMute, "Mute", EParamType::Boolean, 0, 1, 0);
        describe(kSolo, "Solo", EParamType::Boolean, 0, 1, 0);
        describe(kGain, "Gain", EParamType::Float, -kGainRange, kGainRange, 0, "dB");
        // Going on would read past the default frequencies and write past the end of infos.
        if (band == kMaxBands - 1) break;
        describe(kFrequency, "Crossover", EParamType::Float, kLowestFrequency, kHighestFrequency,
                 kDefaultFrequencies[band], "Hz");
        describe(kOrder, "Order", EParamType::Integer, 1, Algorithm::kMaxCrossoverOrder, 2);
    }
}

void CSpectralInProcessGain::DescribeCurves() {
    const CParamInfo frequency("Frequency", kLowestFrequency, EParamType::Float, kHighestFrequency, 1000, "Hz");
    const CParamInfo gain("Gain", -kGainRange, EParamType::Float, kGainRange, 0, "dB");

    auto& infos = GetCurveInfos().GetVector();
    infos.SetSize(kCurveCount);
    for (int i = 0; i < kCurveCount; ++i) {
        const Core::CCharString name = i == 0 ? "Response" : Core::FormatText("Band %d", i);
        infos[i].CopyFrom(CCurveInfo(name.GetString(), frequency, gain));
    }
}

// Each band's weightedResponse serves both the sum and that band's own decibel curve. The links
// lead to members of this object, so a copy must be wired anew.
void CSpectralInProcessGain::WireCurves() {
    m_decibelCurves[0].SetOperands(m_total, m_todB);
    for (int band = 0; band < kMaxBands; ++band) {
        const Math::IFunction& response = m_bands[band].weightedResponse;
        m_total.SetFunction(band, Core::TOwnership<const Math::IFunction>(response));
        m_decibelCurves[1 + band].SetOperands(response, m_todB);
    }
    for (int i = 0; i < kCurveCount; ++i) m_curves.SetPointer(i, &m_decibelCurves[i]);
}

const CProductInfo& CSpectralInProcessGain::GetProductInfo() const {
    static const CProductInfo info("Band Gain", "1.0", kRightsNotice, "Veltrane");
    return info;
}

const IProcessInfo& CSpectralInProcessGain::GetProcessInfo() const {
    static const CProcessInfo info(1, 1);
    return info;
}

void CSpectralInProcessGain::OnSampleRateChanged(bool&) {
    const double rate = GetSampleRate();
    // Turns hertz into radians per sample: 1000 Hz at 48000 Hz become about 0.131.
    m_angleScale = rate > 0 ? 2 * std::numbers::pi / rate : 0;
    m_fadeStep = GetFadeStep(rate);
    SetTailLength(Core::SaturateToInt(rate * kTailSeconds));
}

void CSpectralInProcessGain::OnSkippedSamples(int sampleCount) {
    // The splitter's state belongs to the sound before the gap and must not ring on after it.
    if (sampleCount > 0) Reset();
}

void CSpectralInProcessGain::SetParams(const IConstParamsValues& values) {
    if (GetSampleRate() == 0) return;

    // Row 0 and the band count come first: UpdateFades loops over the bands in use, and
    // UpdateSections reads the frequencies of row 0.
    UpdateBandCoefficients(IParamsVariations::kValuesRow, values);
    m_splitter.SetBandCount(ToNearestInt(values.GetValue(kBandCountParam)));
    for (int i = 0; i < kMaxBands - 1; ++i) {
        m_splitter.SetOrder(i, ToNearestInt(values.GetValue(GetParamIndex(i, kOrder))));
    }
    UpdateFades(values);
    UpdateSections();
}

// Serves values and increments alike. A step added in decibels is a factor on the linear gain, so
// FromdB suits both, and a step in hertz scales just as a frequency does.
void CSpectralInProcessGain::UpdateBandCoefficients(int row, const IConstParamsValues& values) {
    auto& [gains, frequencies] = m_rows[row];
    for (int i = 0; i < std::ssize(gains); ++i) {
        gains[i] = Math::FunctionsLibrary::FromdB(values.GetValue(GetParamIndex(i, kGain)));
    }
    for (int i = 0; i < std::ssize(frequencies); ++i) {
        frequencies[i] = static_cast<float>(values.GetValue(GetParamIndex(i, kFrequency)) * m_angleScale);
    }
}

void CSpectralInProcessGain::UpdateFades(const IConstParamsValues& values) {
    const auto isOn = [&](int band, EBandParam param) { return values.GetValue(GetParamIndex(band, param)) > 0.5f; };

    bool anySolo = false;
    // Only bands in use count, so a solo left on in an unused band silences nothing.
    for (int i = 0; i < m_splitter.GetBandCount(); ++i) anySolo |= isOn(i, kSolo);

    m_ramping = false;
    for (int i = 0; i < kMaxBands; ++i) {
        CBand& band = m_bands[i];
        // Mute wins over solo: a band with both is silent, and its solo still silences the others.
        const bool silenced = isOn(i, kMute) || (anySolo && !isOn(i, kSolo));
        band.level.step = silenced ? -m_fadeStep : m_fadeStep;
        band.engage.step = silenced || isOn(i, kBypass) ? -m_fadeStep : m_fadeStep;
        // A band that is muted or bypassed also keeps this true, even once its fade has ended,
        // because only the ramping path in ProcessSample applies the fade values.
        m_ramping |= i < m_splitter.GetBandCount() && !(band.engage.IsSettledIn() && band.level.IsSettledIn());
    }
}

void CSpectralInProcessGain::UpdateSections() {
    for (int i = 0; i < m_splitter.GetCrossoverCount(); ++i) m_splitter.SetFrequency(i, m_rows[0].frequencies[i]);
}

void CSpectralInProcessGain::ProcessBlock(const IConstAudioStreams& inputs, IAudioStreams& outputs, int sampleCount,
                                          const IParamsVariations* variations) {
    if (inputs.GetCount() == 0 || outputs.GetCount() == 0) return;

    const int rowCount = variations ? std::min<int>(variations->GetRowCount(), IParamsVariations::kMaxRows) : 0;
    for (int row = 1; row < rowCount; ++row) UpdateBandCoefficients(row, *variations->GetRow(row));
    ApplyStartValues(variations);

    const float* input = inputs.GetAt(0)->GetData();
    float* output = outputs.GetAt(0)->GetData();
    const int inputStride = inputs.GetAt(0)->GetStride();
    const int outputStride = outputs.GetAt(0)->GetStride();
    for (int k = 0; k < sampleCount; ++k) {
        output[k * outputStride] = ProcessSample(input[k * inputStride]);
        // After the sample, so that the first one gets the start values.
        if (rowCount > 1) AdvanceRows(rowCount);
    }
}

void CSpectralInProcessGain::AdvanceRows(int rowCount) {
    // From the highest row down, so that each row takes an increment already moved on. With a
    // frequency of 100 and increments of 10 and 2, the first step gives 12 and then 112, the next
    // 14 and then 126.
    for (int row = rowCount - 2; row >= 0; --row) {
        auto& [gains, frequencies] = m_rows[row];
        const CRow& increments = m_rows[row + 1];
        std::ranges::transform(gains, increments.gains, gains.begin(), std::multiplies());
        std::ranges::transform(frequencies, increments.frequencies, frequencies.begin(), std::plus());
    }
    UpdateSections();
}

float CSpectralInProcessGain::ProcessSample(float x) {
    auto signals = m_splitter.Split(x);
    for (int i = 0; i < m_splitter.GetBandCount(); ++i) {
        const double amplified = m_rows[0].gains[i] * signals[i];
        if (m_ramping) {
            CBand& band = m_bands[i];
            // Engage blends from the plain to the amplified signal, then level scales the blend. A
            // signal of 1 with a gain of 2 and both fades at 0.5 gives (2 - 1) * 0.5 + 1 = 1.5,
            // and then 0.75.
            signals[i] = band.level.value * ((amplified - signals[i]) * band.engage.value + signals[i]);
            for (CFade* fade : {&band.level, &band.engage}) fade->value = AdvanceFade(fade->value, fade->step);
        } else {
            signals[i] = amplified;
        }
    }
    return FlushToZero(static_cast<float>(m_splitter.Recombine(signals)));
}

void CSpectralInProcessGain::OnUpdateOutputs() {
    m_splitter.BuildResponses(GetSampleRate() > 0 ? 1 / GetSampleRate() : 0, m_bandResponses);
    for (int i = 0; i < kMaxBands; ++i) {
        CBand& band = m_bands[i];
        band.displayGain.SetValue(GetDisplayGain(i));
        band.weightedResponse.SetOperands(band.displayGain, m_bandResponses.GetBand(i));
    }
    m_curveDirtyFlags.SetAllDirty();
}

// Where the fades are heading, not where they are.
float CSpectralInProcessGain::GetDisplayGain(int band) const {
    // Level is checked before engage because a silenced band fades out both, and would otherwise
    // show as bypassed, at a gain of 1.
    if (band >= m_splitter.GetBandCount() || m_bands[band].level.IsFadingOut()) return 0;
    return m_bands[band].engage.IsFadingOut() ? 1 : m_rows[0].gains[band];
}

}  // namespace PluginsFilters
