/*
 * Drives a core through sample rate changes, blocks of signal and silence, and supplies empty
 * outputs for cores that have none. A counter of silent samples decides whether a silent block
 * still runs through the core, to let its tail ring out, or is just zeroed. Process and
 * SetSampleRate set that counter back to 0.
 */
#include "Quarn/Audio/DSP/BaseCoreDSPFilter.h"

#include <limits>

namespace Quarn::Audio::DSP {

namespace {

/// Shared by every core that has no such outputs, on any thread: empty, and never added to.
template <class T>
T& GetEmpty() {
    static T empty;
    return empty;
}

}  // namespace

void CBaseCoreDSPFilter::SetSampleRate(double rate, bool& resetParams) {
    m_sampleRate = rate;
    OnSampleRateChanged(resetParams);
    // The hook above may have set the flag itself. Parameters come before Reset and UpdateOutputs,
    // so both see the new values.
    if (resetParams) SetParams(GetDefaultValues(m_inputParamInfos));
    m_silenceCounter = 0;
    Reset();
    UpdateOutputs();
}

void CBaseCoreDSPFilter::ApplyStartValues(const IParamsVariations* variations) {
    if (variations && variations->GetRowCount() > 0) SetParams(*variations->GetRow(IParamsVariations::kValuesRow));
}

void CBaseCoreDSPFilter::Process(const CProcessArgs& args) {
    m_silenceCounter = 0;
    if (args.inputs && args.outputs) ProcessBlock(*args.inputs, *args.outputs, args.sampleCount, args.variations);
    EndProcess(args);
}

bool CBaseCoreDSPFilter::ProcessSilence(const CProcessArgs& args) {
    if (!args.outputs) return false;

    // Decided before this block is counted, so a block in which the tail ends is processed whole.
    // With a tail of 1000 and blocks of 512, the counter reads 0, 512, 1024: two blocks run and
    // the third is skipped.
    const bool ringing = m_silenceCounter < GetTailLength();
    // Stops counting rather than overflow during endless silence.
    if (args.sampleCount <= std::numeric_limits<std::int64_t>::max() - m_silenceCounter) {
        m_silenceCounter += args.sampleCount;
    }

    if (ringing) {
        const CEmptyStreams silence(GetProcessInfo().GetInputs().GetCount(), args.sampleCount);
        ProcessBlock(silence, *args.outputs, args.sampleCount, args.variations);
    } else {
        // Parameter changes still reach the core while its processing is skipped.
        ApplyStartValues(args.variations);
        OnSkippedSamples(args.sampleCount);
        ZeroStreams(*args.outputs);
    }
    return ringing;
}

void CBaseCoreDSPFilter::UpdateOutputs() {
    BeginUpdateOutputs();
    OnUpdateOutputs();
}

const CParamsValues& CBaseCoreDSPFilter::GetOutputParamValues() const { return GetEmpty<CParamsValues>(); }

const IConstStringValues& CBaseCoreDSPFilter::GetStringValues() const {
    return GetEmpty<CoreUtilities::TValueVector<const char*, Core::CCharString>>();
}

const IConstCurves& CBaseCoreDSPFilter::GetCurves() const {
    return GetEmpty<CoreUtilities::TPointersValueVector<Math::IFunction>>();
}

// Returns the same object as GetSurfaceDirtyFlags, since there is one empty instance per type.
IDirtyFlags& CBaseCoreDSPFilter::GetCurveDirtyFlags() { return GetEmpty<CDirtyFlags>(); }

const IConstSurfaces& CBaseCoreDSPFilter::GetSurfaces() const {
    return GetEmpty<CoreUtilities::TPointersValueVector<Math::IBinaryFunction>>();
}

IDirtyFlags& CBaseCoreDSPFilter::GetSurfaceDirtyFlags() { return GetEmpty<CDirtyFlags>(); }

}  // namespace Quarn::Audio::DSP
