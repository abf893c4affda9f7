/*
 * Scales each block's input by the gain, adds `hum` and keeps the block's peak until the outputs
 * are next published. Settings arrive through `SetParams` in `params`, which `ProcessBlock` reads;
 * `OnUpdateOutputs` then turns the peak, gain and mode into output values, text, a curve and a
 * surface. Public counters record calls and samples, so a test can compare them with what it
 * drove.
 */
#pragma once

#include <algorithm>
#include <cmath>

#include "Quarn/Audio/DSP/BaseCoreDSPFilter.h"
#include "Quarn/Math/Constants.h"

namespace Quarn::Testing {

/// A core with all that the analyser lacks. It multiplies each channel by "Gain", following its ramps, and adds `hum`.
///
/// Inputs: "Gain" (float, 0 to 2, default 1, unit "x"), "Mode" (integer, 0 to 3), "Invert" (boolean).
/// Outputs, as of the last `UpdateOutputs`: "Peak" (0 to 1, of the last block's input) and "Applied" (0 to 2, the
/// gain); the text "Status" ("Mode 0"); the curve "Transfer" and the surface "Field", both constant at the gain.
/// Presets: "Half" (0.5, 2, 0), "Short" (2, then nothing) and "Dice" (randomises only the gain).
class CFakeCore : public Audio::DSP::CBaseCoreDSPFilter {
public:
    // These index `params` in the order of the rows that the constructor describes. An input has
    // to keep the same place in the enum, the rows, the defaults of `params` and the presets.
    enum EInput { kGain, kMode, kInvert };
    enum EOutput { kPeak, kApplied };

    explicit CFakeCore(int inputChannels = 2, int outputChannels = 2) : m_processInfo(inputChannels, outputChannels) {
        using namespace DataModel::Objects;
        // A row gives the name, minimum, type, maximum and default: "Gain" starts at 1 and ends at
        // 2, "Mode" starts at 0 and ends at 3.
        Describe(GetInputParamInfos(),
                 {CParamInfo("Gain", 0, EParamType::Float, 2, 1, "x"), CParamInfo("Mode", 0, EParamType::Integer, 3, 0),
                  CParamInfo("Invert", 0, EParamType::Boolean, 1, 0)});
        const CParamInfo applied("Applied", 0, EParamType::Float, 2, 1);
        Describe(GetOutputParamInfos(), {CParamInfo("Peak", 0, EParamType::Float, 1, 0), applied});
        Describe(GetStringInfos(), {CStringInfo("Status")});
        Describe(GetCurveInfos(), {CCurveInfo("Transfer", applied, applied)});
        GetSurfaceInfos().GetVector().SetSize(1);
        GetSurfaceInfos().GetVector()[0].StoreName("Field");
        // The collections point at this core's own members, so a later `SetValue` on `m_curve` or
        // `m_surface` shows through them without another `SetPointer`.
        m_curves.SetPointer(0, &m_curve);
        m_surfaces.SetPointer(0, &m_surface);
    }

    // Only the channel counts carry over: the new core starts with default parameters, no hum and
    // its counters at 0.
    std::unique_ptr<IFilter> Clone() const override {
        return std::make_unique<CFakeCore>(m_processInfo.GetInputs().GetCount(), m_processInfo.GetOutputs().GetCount());
    }

    const DataModel::Objects::CProductInfo& GetProductInfo() const override { return m_productInfo; }
    const Audio::DSP::IProcessInfo& GetProcessInfo() const override { return m_processInfo; }
    void SetParams(const Audio::DSP::IConstParamsValues& values) override {
        params.Assign(values);
        ++setParamsCalls;
    }

    Audio::DSP::IOutputDataSync* GetOutputDataSync() override { return ownSync; }
    const Audio::DSP::CParamsValues& GetOutputParamValues() const override { return m_outputs; }
    const Audio::DSP::IConstStringValues& GetStringValues() const override { return m_strings; }
    const Audio::DSP::IConstCurves& GetCurves() const override { return m_curves; }
    Audio::DSP::IDirtyFlags& GetCurveDirtyFlags() override { return m_curveFlags; }
    const Audio::DSP::IConstSurfaces& GetSurfaces() const override { return m_surfaces; }
    Audio::DSP::IDirtyFlags& GetSurfaceDirtyFlags() override { return m_surfaceFlags; }
    const Audio::DSP::ILegacyPresets& GetLegacyPresets() const override { return m_presets; }

    using CBaseCoreDSPFilter::GetSampleRate;
    using CBaseCoreDSPFilter::SetTailLength;

    /// Added to every output sample, so that a tail can be heard.
    float hum = 0;
    // Handed out as it is by `GetOutputDataSync` and not owned: whoever sets it must keep it alive
    // while the core may return it.
    Audio::DSP::IOutputDataSync* ownSync = nullptr;

    Audio::DSP::CDynamicParamsValues params{1, 0, 0};
    int setParamsCalls = 0;
    int resets = 0;
    int outputUpdates = 0;
    int processedSamples = 0;
    int skippedSamples = 0;

private:
    template <class Infos, class Info>
    static void Describe(Infos& infos, std::initializer_list<Info> rows) {
        infos.CopyFrom(CoreUtilities::TCollection<Info, Info>(static_cast<int>(rows.size()), rows.begin()));
    }

    void Reset() override { ++resets; }

    // There is no input to measure here, so the next update reports a peak of 0 and not that of
    // the block before.
    void OnSkippedSamples(int sampleCount) override {
        skippedSamples += sampleCount;
        m_peak = 0;
    }

    void ProcessBlock(const Audio::DSP::IConstAudioStreams& inputs, Audio::DSP::IAudioStreams& outputs, int sampleCount,
                      const Audio::DSP::IParamsVariations* variations) override {
        ApplyStartValues(variations);
        // Row 1 is used as the change per sample: a gain of 1 with an increment of 0.01 reaches
        // 1.5 at sample 50. Without a second row the gain stays level through the block.
        const float increment =
            variations && variations->GetRowCount() > 1 ? variations->GetRow(1)->GetValue(kGain) : 0;
        const float sign = params.GetValue(kInvert) > 0.5f ? -1 : 1;
        const int outputChannels = std::min(outputs.GetCount(), m_processInfo.GetOutputs().GetCount());

        m_peak = 0;
        // The larger count is used so that inputs without an output still raise the peak, while
        // outputs without an input receive just `hum`. With 2 inputs and 1 output, the second
        // input is measured but written nowhere.
        for (int channel = 0; channel < std::max(inputs.GetCount(), outputChannels); ++channel) {
            const auto* input = channel < inputs.GetCount() ? inputs.GetAt(channel) : nullptr;
            auto* output = channel < outputChannels ? outputs.GetAt(channel) : nullptr;
            for (int k = 0; k < sampleCount; ++k) {
                const float x = input ? input->GetData()[k * input->GetStride()] : 0;
                const float gain = params.GetValue(kGain) + increment * static_cast<float>(k);
                m_peak = std::max(m_peak, std::abs(x));
                if (output) output->GetData()[k * output->GetStride()] = sign * gain * x + hum;
            }
        }
        processedSamples += sampleCount;
    }

    void OnUpdateOutputs() override {
        ++outputUpdates;
        const float gain = params.GetValue(kGain);
        m_outputs.SetValue(kPeak, m_peak);
        m_outputs.SetValue(kApplied, gain);
        m_strings.SetValue(0, Core::FormatText("Mode %.0f", params.GetValue(kMode)).GetString());
        // The values and the text above are refreshed on each update. The curve and surface depend
        // on the gain alone, so an unchanged gain ends here and leaves their dirty flags as they
        // are; a move from 1 to 0.5 sets both and flags them.
        if (gain == m_curve.GetValue(0)) return;
        m_curve.SetValue(gain);
        m_surface.SetValue(gain);
        m_curveFlags.SetAllDirty();
        m_surfaceFlags.SetAllDirty();
    }

    const DataModel::Objects::CProductInfo m_productInfo{"Fake", "0.1", "Nobody", "For tests"};
    const Audio::DSP::CProcessInfo m_processInfo;
    const Audio::DSP::CLegacyPresets m_presets{{
        {Audio::DSP::ELegacyPresetType::SetValues, "Half", Audio::DSP::CParamsValues{0.5f, 2, 0}},
        {Audio::DSP::ELegacyPresetType::SetValues, "Short", Audio::DSP::CParamsValues{2.0f}},
        {Audio::DSP::ELegacyPresetType::Randomize, "Dice", Audio::DSP::CParamsValues{1, 0, 0}},
    }};

    float m_peak = 0;
    Audio::DSP::CParamsValues m_outputs{0, 1};
    CoreUtilities::TValueVector<const char*, Core::CCharString> m_strings{1};
    // Starts at the default gain, as `m_surface` does, so a first update at gain 1 flags nothing.
    Math::CConstantFunction m_curve{1};
    Math::CConstantBinaryFunction m_surface{1};
    CoreUtilities::TPointersValueVector<Math::IFunction> m_curves{1};
    CoreUtilities::TPointersValueVector<Math::IBinaryFunction> m_surfaces{1};
    Audio::DSP::CDirtyFlags m_curveFlags{1};
    Audio::DSP::CDirtyFlags m_surfaceFlags{1};
};

}  // namespace Quarn::Testing
