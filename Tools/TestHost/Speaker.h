#pragma once

#include "QuarnExt/DXPlugin/Base/DirectShow.h"

#include <mmsystem.h>

#include <array>
#include <chrono>
#include <string>
#include <string_view>

namespace TestHost {

/// The default sound device, which sets the pace of a stream. Without a device, the clock does. [one thread at a time]
class CSpeaker {
public:
    explicit CSpeaker(const WAVEFORMATEX& format);
    CSpeaker(const CSpeaker&) = delete;
    ~CSpeaker();

    /// Waits until the audio is nearly due.
    void Play(std::string_view audio);

private:
    struct CBlock {
        WAVEHDR header{};
        std::string audio;
    };

    void Queue(std::string_view audio);
    void Reclaim(CBlock& block);

    const DWORD m_bytesPerSecond;
    HWAVEOUT m_device = nullptr;
    std::array<CBlock, 8> m_blocks;
    size_t m_nextBlock = 0;
    std::chrono::steady_clock::time_point m_due = std::chrono::steady_clock::now();
};

}  // namespace TestHost
