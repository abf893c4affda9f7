#pragma once

#include "Quarn/Audio/DSP/AudioStream.h"
#include "Quarn/Core/Ownership.h"
#include "Quarn/CoreUtilities/Collection.h"

namespace Quarn::Audio::DSP {

class IFilter;
struct CProcessArgs;

using CDynamicAudioStreams = CoreUtilities::TDynamicCollection<CDynamicAudioStream, IAudioStream>;

/// Mixes the channels that all three sides have. `mix` is the share of `wet`, and moves by `step` per sample until it
/// reaches 0 or 1. Returns whether it is still on its way.
bool CrossfadeStreams(const IConstAudioStreams& dry, const IConstAudioStreams& wet, IAudioStreams& destinations,
                      int sampleCount, float& mix, float step);

/// Runs a core, or passes its input by, with a crossfade between the two. A bypassed core is fed silence, so that it
/// rings out. It starts active, and takes no lock.
class CFilterBypassManagerBase {
public:
    /// The scratch streams take the core's output whenever it is not heard as it is. They must outlive this object.
    explicit CFilterBypassManagerBase(CDynamicAudioStreams& scratch) : m_scratch(scratch) {}
    CFilterBypassManagerBase(const CFilterBypassManagerBase&) = delete;
    virtual ~CFilterBypassManagerBase() = default;

    /// Ends any fade. Call `UpdateFadeStep` next.
    void SetSampleRate(double rate);
    /// Fits the fade to the sample rate; without one, switching is abrupt.
    void UpdateFadeStep();

    /// During a fade, a change turns the fade round where it is.
    void SetBypass(bool bypass);
    bool IsBypassed() const { return !m_active; }

    void Process(const CProcessArgs& args, IFilter& core);
    /// For a block whose input is silent. Returns what the core's `ProcessSilence` does.
    bool ProcessSilence(const CProcessArgs& args, IFilter& core);

private:
    CProcessArgs RedirectToScratch(const CProcessArgs& args, const IFilter& core);
    void MixOutputs(const IConstAudioStreams& dry, const CProcessArgs& args);

    CDynamicAudioStreams& m_scratch;
    double m_sampleRate = 0;
    bool m_fading = false;
    float m_mix = 0;
    float m_fadeStep = 0;
    bool m_active = true;
};

/// The same with scratch streams of its own.
class CFilterBypassManager : private Core::THolder<CDynamicAudioStreams>, public CFilterBypassManagerBase {
public:
    CFilterBypassManager() : CFilterBypassManagerBase(GetHeld()) {}
};

}  // namespace Quarn::Audio::DSP
