#pragma once

#include <atomic>
#include <future>

#include "Tools/TestHost/AudioRig.h"
#include "Tools/TestHost/Speaker.h"

namespace TestHost {

/// Plays a clip through a filter to the speaker, over and over, on a thread of its own, for as long as it lives.
class CPlayer {
public:
    CPlayer(TComPtr<IBaseFilter> filter, CAudioClip clip);
    ~CPlayer() { m_stopping = true; }

    /// Throws if the filter has refused audio, which ends the playing.
    void CheckPlaying() const;

private:
    HRESULT Play();

    const CAudioClip m_clip;
    CSpeaker m_speaker;
    CAudioRig m_rig;
    std::atomic<bool> m_stopping = false;
    std::shared_future<HRESULT> m_playing;  // last: its destructor waits for the thread
};

}  // namespace TestHost
