#pragma once

#include <cstdint>

#include "Quarn/Audio/DSP/Filter.h"

namespace Quarn::Audio::DSP {

/// The dirty flags of a core's curves or surfaces.
class CDirtyFlags : public CoreUtilities::TDynamicCollection<Core::CDirty, Core::IDirty> {
public:
    using TDynamicCollection::TDynamicCollection;

    void SetAllDirty() {
        for (Core::CDirty& flag : GetVector()) flag.SetDirty();
    }
};

/// What all cores share: the descriptors, which a core fills in its constructor, and the way through silence. A core
/// supplies `Clone`, `GetProductInfo` and `GetProcessInfo`, and overrides the hooks and outputs that it needs.
class CBaseCoreDSPFilter : public virtual IFilter {
public:
    void SetSampleRate(double rate, bool& resetParams) override;
    void Reserved() override {}
    void SetParams(const IConstParamsValues&) override {}

    int GetTailLength() const override { return m_tailLength; }
    int GetLatency() const override { return m_latency; }
    void Process(const CProcessArgs& args) override;
    bool ProcessSilence(const CProcessArgs& args) override;

    IOutputDataSync* GetOutputDataSync() override { return nullptr; }
    void UpdateOutputs() override;

    const CParamInfos& GetInputParamInfos() const override { return m_inputParamInfos; }
    CParamInfos& GetInputParamInfos() override { return m_inputParamInfos; }
    const CParamInfos& GetOutputParamInfos() const override { return m_outputParamInfos; }
    CParamInfos& GetOutputParamInfos() override { return m_outputParamInfos; }
    const CStringInfos& GetStringInfos() const override { return m_stringInfos; }
    CStringInfos& GetStringInfos() override { return m_stringInfos; }
    const CCurveInfos& GetCurveInfos() const override { return m_curveInfos; }
    CCurveInfos& GetCurveInfos() override { return m_curveInfos; }
    const CSurfaceInfos& GetSurfaceInfos() const override { return m_surfaceInfos; }
    CSurfaceInfos& GetSurfaceInfos() override { return m_surfaceInfos; }

    // All empty.
    const CParamsValues& GetOutputParamValues() const override;
    const IConstStringValues& GetStringValues() const override;
    const IConstCurves& GetCurves() const override;
    IDirtyFlags& GetCurveDirtyFlags() override;
    const IConstSurfaces& GetSurfaces() const override;
    IDirtyFlags& GetSurfaceDirtyFlags() override;
    const ILegacyPresets& GetLegacyPresets() const override { return CLegacyPresets::Empty(); }

protected:
    double GetSampleRate() const { return m_sampleRate; }
    void SetTailLength(int samples) { m_tailLength = samples; }
    void SetLatency(int samples) { m_latency = samples; }

    /// Hands `SetParams` the values at the start of the block, if any changed.
    void ApplyStartValues(const IParamsVariations* variations);

    /// Runs before the parameters are reset.
    virtual void OnSampleRateChanged(bool& /*resetParams*/) {}
    /// Forget the signal.
    virtual void Reset() {}
    /// Also runs on zeros, during the tail. The variations may be null.
    virtual void ProcessBlock(const IConstAudioStreams& /*inputs*/, IAudioStreams& /*outputs*/, int /*sampleCount*/,
                              const IParamsVariations* /*variations*/) {}
    /// Ends every `Process`, even one that had no streams.
    virtual void EndProcess(const CProcessArgs& /*args*/) {}
    /// Takes the place of `ProcessBlock` for silence after the tail.
    virtual void OnSkippedSamples(int /*sampleCount*/) {}
    /// The two halves of `UpdateOutputs`.
    virtual void BeginUpdateOutputs() {}
    virtual void OnUpdateOutputs() {}

private:
    double m_sampleRate = 0;
    int m_tailLength = 0;
    int m_latency = 0;
    CParamInfos m_inputParamInfos;
    CParamInfos m_outputParamInfos;
    CStringInfos m_stringInfos;
    CCurveInfos m_curveInfos;
    CSurfaceInfos m_surfaceInfos;
    std::int64_t m_silenceCounter = 0;  // samples since the last real block
};

}  // namespace Quarn::Audio::DSP
