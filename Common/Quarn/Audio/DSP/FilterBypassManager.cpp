/*
 * Switches between a core's output and its unprocessed input without a jump. An active core with
 * no fade under way writes straight to the caller's outputs. Otherwise it runs into the scratch
 * streams, and MixOutputs then blends these with the input or copies the input alone. SetBypass
 * starts or reverses a fade, which moves on sample by sample as later blocks are mixed.
 */
#include "Quarn/Audio/DSP/FilterBypassManager.h"

#include <algorithm>

#include "Quarn/Audio/DSP/Fade.h"
#include "Quarn/Audio/DSP/Filter.h"

namespace Quarn::Audio::DSP {

namespace {

/// Returns the mix that it ends with.
float CrossfadeStream(const IAudioStream& dry, const IAudioStream& wet, IAudioStream& destination, int sampleCount,
                      float mix, float step) {
    const float* dryData = dry.GetData();
    const float* wetData = wet.GetData();
    float* output = destination.GetData();
    const int dryStride = dry.GetStride();
    const int wetStride = wet.GetStride();
    const int outputStride = destination.GetStride();

    for (int k = 0; k < sampleCount; ++k) {
        // Read before the output is written, so that a channel can be mixed in place. A dry stream
        // without data counts as silence.
        const float drySample = dryData ? dryData[k * dryStride] : 0;
        // With a dry sample of 0.2, a wet one of 0.6 and a mix of 0.25, the result is 0.3.
        if (output) output[k * outputStride] = drySample + (wetData[k * wetStride] - drySample) * mix;
        mix = AdvanceFade(mix, step);
    }
    return mix;
}

CEmptyStreams GetSilence(const IFilter& core, int sampleCount) {
    return {core.GetProcessInfo().GetOutputs().GetCount(), sampleCount};
}

}  // namespace

bool CrossfadeStreams(const IConstAudioStreams& dry, const IConstAudioStreams& wet, IAudioStreams& destinations,
                      int sampleCount, float& mix, float step) {
    const float start = mix;
    const int channels = std::min({dry.GetCount(), wet.GetCount(), destinations.GetCount()});
    for (int i = 0; i < channels; ++i) {
        // Every channel begins at the same mix, so that all fade in step; what the last one
        // returns carries over to the next block.
        mix = CrossfadeStream(*dry.GetAt(i), *wet.GetAt(i), *destinations.GetAt(i), sampleCount, start, step);
    }
    return mix != 0 && mix != 1;
}

void CFilterBypassManagerBase::SetSampleRate(double rate) {
    m_sampleRate = rate;
    m_fading = false;
    m_mix = m_active ? 1 : 0;
}

// At 48 kHz the step is about 1/480, upwards while active and downwards while bypassed.
void CFilterBypassManagerBase::UpdateFadeStep() { m_fadeStep = (m_active ? 1 : -1) * GetFadeStep(m_sampleRate); }

void CFilterBypassManagerBase::SetBypass(bool bypass) {
    if (bypass == IsBypassed()) return;
    m_active = !bypass;
    m_fadeStep = -m_fadeStep;
    m_fading = m_fadeStep != 0;
}

void CFilterBypassManagerBase::Process(const CProcessArgs& args, IFilter& core) {
    if (m_active && !m_fading) return core.Process(args);

    CProcessArgs redirected = RedirectToScratch(args, core);
    if (m_fading) {
        core.Process(redirected);
    } else {
        // Only the input is withheld: the variations stay in place, so parameter changes still
        // reach a bypassed core.
        redirected.inputs = nullptr;
        core.ProcessSilence(redirected);
    }
    const CEmptyStreams silence = GetSilence(core, args.sampleCount);
    MixOutputs(args.inputs ? *args.inputs : silence, args);
}

bool CFilterBypassManagerBase::ProcessSilence(const CProcessArgs& args, IFilter& core) {
    if (m_active && !m_fading) return core.ProcessSilence(args);

    const bool ringing = core.ProcessSilence(RedirectToScratch(args, core));
    MixOutputs(GetSilence(core, args.sampleCount), args);
    return ringing;
}

CProcessArgs CFilterBypassManagerBase::RedirectToScratch(const CProcessArgs& args, const IFilter& core) {
    m_scratch.GetVector().SetSize(core.GetProcessInfo().GetOutputs().GetCount(), false);
    for (CDynamicAudioStream& stream : m_scratch.GetVector()) stream.SetLength(args.sampleCount);

    CProcessArgs redirected = args;
    redirected.outputs = &m_scratch;
    return redirected;
}

void CFilterBypassManagerBase::MixOutputs(const IConstAudioStreams& dry, const CProcessArgs& args) {
    // Without outputs a fade stays where it is.
    if (!args.outputs) return;
    if (m_fading) {
        m_fading = CrossfadeStreams(dry, m_scratch, *args.outputs, args.sampleCount, m_mix, m_fadeStep);
    } else {
        // Only a bypassed core gets here, as Process and ProcessSilence return early for an active
        // one that is not fading.
        CopyStreams(dry, *args.outputs, args.sampleCount);
    }
}

}  // namespace Quarn::Audio::DSP
