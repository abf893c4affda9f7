#pragma once

#include "PluginsFilters/StereoDistribution.h"
#include "Quarn/Audio/DSP/BaseCoreDSPFilter.h"
#include "Quarn/Math/Aggregates.h"

namespace PluginsFilters {

/// How the plug-in presents itself to hosts and users. The comment is the maker's web address.
const Quarn::DataModel::Objects::CProductInfo& GetPluginProductInfo();

/// The stereo analyser: listens to "Left" and "Right", has no audio outputs, and publishes level over stereo position.
/// It takes parameters at the start of a block and does not follow their ramps. Processing allocates nothing.
class CAmbrel final : public Quarn::Audio::DSP::CBaseCoreDSPFilter {
public:
    /// Hosts, presets and skins know parameters and curves by these numbers.
    enum EParam {
        kPrecision,
        kAttack,
        kRelease,
        kPeakDecay,
        kAbsThreshold,
        kRelThreshold,
        kGain,
        kResetPeak,
        kResetAverage,
        kPanLaw,
        kParamCount
    };
    enum ECurve {
        kInstantCurve,
        kMaxCurve,
        kAverageCurve,
        kZonesCurve,  ///< 1 where the channels are out of phase, else 0
        kCurveCount
    };

    CAmbrel();
    /// Does not copy the analysis or its settings.
    CAmbrel(const CAmbrel& other);

    std::unique_ptr<IFilter> Clone() const override { return std::make_unique<CAmbrel>(*this); }
    const Quarn::DataModel::Objects::CProductInfo& GetProductInfo() const override;
    const Quarn::Audio::DSP::IProcessInfo& GetProcessInfo() const override;

    /// The two reset parameters act on every change, down as well as up.
    void SetParams(const Quarn::Audio::DSP::IConstParamsValues& values) override;
    /// Long enough for the levels to fade and for a full-scale peak to fall.
    int GetTailLength() const override;

    const Quarn::Audio::DSP::IConstCurves& GetCurves() const override { return m_curves; }
    Quarn::Audio::DSP::IDirtyFlags& GetCurveDirtyFlags() override { return m_curveDirtyFlags; }

private:
    static constexpr int kMaxBins = 241;

    static const Quarn::Containers::IConstVector<Quarn::DataModel::Objects::IConstParamInfo>& ParamTable();
    static const Quarn::Containers::IConstVector<Quarn::DataModel::Objects::IConstCurveInfo>& CurveTable();
    static int GetBinCount(float precision);

    void SetupCurves();
    void Reset() override { m_analysis.Reset(); }
    void ProcessBlock(const Quarn::Audio::DSP::IConstAudioStreams& inputs, Quarn::Audio::DSP::IAudioStreams& outputs,
                      int sampleCount, const Quarn::Audio::DSP::IParamsVariations* variations) override;
    void OnUpdateOutputs() override;

    CStereoDistribution m_analysis{kMaxBins};
    Quarn::Math::CJoinedFunctions m_zones;
    Quarn::CoreUtilities::TPointersValueVector<Quarn::Math::IFunction> m_curves{kCurveCount};
    Quarn::Audio::DSP::CDirtyFlags m_curveDirtyFlags{kCurveCount};
    bool m_resetPeakState = false;
    bool m_resetAverageState = false;
};

}  // namespace PluginsFilters
