#pragma once

#include <array>

#include "Quarn/Audio/DSP/Algorithm/BandSplitter.h"
#include "Quarn/Audio/DSP/BaseCoreDSPFilter.h"

namespace PluginsFilters {

/// A core that splits a mono signal into up to three bands, gives each its gain, and puts them together again. Bypass,
/// mute and solo fade; gains and crossover frequencies follow their ramps sample by sample.
/// Curve 0 is the whole response in decibels, and the following ones are those of the bands.
class CSpectralInProcessGain final : public Quarn::Audio::DSP::CBaseCoreDSPFilter {
public:
    static constexpr int kMaxBands = Quarn::Audio::DSP::Algorithm::kMaxBands;
    static constexpr int kBandCountParam = 0;

    /// The last two belong to the crossover above the band, so the highest band lacks them.
    enum EBandParam { kBypass, kMute, kSolo, kGain, kFrequency, kOrder, kParamsPerBand };
    static constexpr int GetParamIndex(int band, EBandParam param) { return 1 + band * kParamsPerBand + param; }

    CSpectralInProcessGain();
    /// The copy has all its bands faded in.
    CSpectralInProcessGain(const CSpectralInProcessGain& other);

    std::unique_ptr<IFilter> Clone() const override { return std::make_unique<CSpectralInProcessGain>(*this); }
    const Quarn::DataModel::Objects::CProductInfo& GetProductInfo() const override;
    const Quarn::Audio::DSP::IProcessInfo& GetProcessInfo() const override;

    /// Does nothing until there is a sample rate.
    void SetParams(const Quarn::Audio::DSP::IConstParamsValues& values) override;

    const Quarn::Audio::DSP::IConstCurves& GetCurves() const override { return m_curves; }
    Quarn::Audio::DSP::IDirtyFlags& GetCurveDirtyFlags() override { return m_curveDirtyFlags; }

private:
    static constexpr int kCurveCount = 1 + kMaxBands;

    /// A row of variations in the filters' terms. In a row of increments the gains are factors.
    struct CRow {
        std::array<float, kMaxBands> gains{};
        std::array<float, kMaxBands - 1> frequencies{};  // radians per sample
    };

    struct CFade {
        bool IsFadingOut() const { return step < 0; }
        bool IsSettledIn() const { return value == 1 && !IsFadingOut(); }

        float value = 1;
        float step = 0;
    };

    struct CBand {
        CFade engage;  // from unity gain to the band's own
        CFade level;   // from silent to audible
        Quarn::Math::CConstantFunction displayGain;
        Quarn::Audio::DSP::Algorithm::CProductFunction weightedResponse;
    };

    void DescribeParams();
    void DescribeCurves();
    void WireCurves();

    void OnSampleRateChanged(bool& resetParams) override;
    void Reset() override { m_splitter.Reset(); }
    void OnSkippedSamples(int sampleCount) override;
    void ProcessBlock(const Quarn::Audio::DSP::IConstAudioStreams& inputs, Quarn::Audio::DSP::IAudioStreams& outputs,
                      int sampleCount, const Quarn::Audio::DSP::IParamsVariations* variations) override;
    void OnUpdateOutputs() override;

    void UpdateBandCoefficients(int row, const Quarn::Audio::DSP::IConstParamsValues& values);
    void UpdateFades(const Quarn::Audio::DSP::IConstParamsValues& values);
    void UpdateSections();
    void AdvanceRows(int rowCount);
    float ProcessSample(float x);
    float GetDisplayGain(int band) const;

    Quarn::Audio::DSP::Algorithm::CBandSplitter m_splitter;
    std::array<CRow, Quarn::Audio::DSP::IParamsVariations::kMaxRows> m_rows;
    std::array<CBand, kMaxBands> m_bands;
    double m_angleScale = 0;
    float m_fadeStep = 0;
    bool m_ramping = false;

    Quarn::Audio::DSP::Algorithm::CBandResponses m_bandResponses;
    Quarn::Math::TFunctionsOperation<&Quarn::Math::FunctionsLibrary::Sum> m_total{kMaxBands};
    Quarn::Audio::DSP::Algorithm::CTodBFunction m_todB;
    std::array<Quarn::Math::CFunctionsComposition, kCurveCount> m_decibelCurves;
    Quarn::CoreUtilities::TPointersValueVector<Quarn::Math::IFunction> m_curves{kCurveCount};
    Quarn::Audio::DSP::CDirtyFlags m_curveDirtyFlags{kCurveCount};
};

}  // namespace PluginsFilters
