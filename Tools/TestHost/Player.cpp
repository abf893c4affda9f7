/*
 * Sends a clip through the rig again and again on a background thread, paced by the speaker's
 * waiting inside the sink callback.
 */
#include "Tools/TestHost/Player.h"

namespace TestHost {

CPlayer::CPlayer(TComPtr<IBaseFilter> filter, CAudioClip clip)
    : m_clip(std::move(clip)), m_speaker(m_clip.format), m_rig(std::move(filter), m_clip.format) {
    m_rig.SetSink([this](std::string_view audio) {
        m_speaker.Play(audio);
        // S_FALSE ends Send in mid-clip without counting as a failure, so destruction need not
        // wait for the clip's end.
        return m_stopping ? S_FALSE : S_OK;
    });
    m_rig.Run();
    m_playing = std::async(std::launch::async, &CPlayer::Play, this);
}

HRESULT CPlayer::Play() {
    HRESULT result = S_OK;
    while (result == S_OK && !m_stopping) result = m_rig.Send(m_clip.bytes);
    return result;
}

void CPlayer::CheckPlaying() const {
    // A shared future can be read repeatedly, so a failure is thrown on every later call too.
    if (m_playing.wait_for(std::chrono::seconds(0)) == std::future_status::ready) Check(m_playing.get(), "play");
}

}  // namespace TestHost
