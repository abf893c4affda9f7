/*
 * Queues audio to waveOut in a ring of blocks, waiting for the oldest when all are in use; without
 * a device it sleeps to keep the same pace.
 */
#include "Tools/TestHost/Speaker.h"

#include <thread>

namespace TestHost {

using namespace std::chrono;

CSpeaker::CSpeaker(const WAVEFORMATEX& format) : m_bytesPerSecond(format.nAvgBytesPerSec) {
    if (waveOutOpen(&m_device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) m_device = nullptr;
}

CSpeaker::~CSpeaker() {
    if (!m_device) return;
    // Returns queued blocks at once; otherwise Reclaim would wait until they had played out.
    waveOutReset(m_device);
    for (CBlock& block : m_blocks) Reclaim(block);
    waveOutClose(m_device);
}

void CSpeaker::Play(std::string_view audio) {
    if (m_device) return Queue(audio);
    std::this_thread::sleep_until(m_due);
    // Advancing the due time, not the current time, keeps oversleeping from adding up. At 352800
    // bytes a second, 4096 bytes add 11.6 ms.
    m_due += duration_cast<steady_clock::duration>(duration<double>(audio.size()) / m_bytesPerSecond);
}

void CSpeaker::Queue(std::string_view audio) {
    CBlock& block = m_blocks[m_nextBlock++ % m_blocks.size()];
    // Has to come before the assignment, which may overwrite or move memory the device is still
    // reading.
    Reclaim(block);
    block.audio = audio;
    block.header = {};
    block.header.lpData = block.audio.data();
    block.header.dwBufferLength = static_cast<DWORD>(block.audio.size());
    waveOutPrepareHeader(m_device, &block.header, sizeof block.header);
    waveOutWrite(m_device, &block.header, sizeof block.header);
}

void CSpeaker::Reclaim(CBlock& block) {
    while (waveOutUnprepareHeader(m_device, &block.header, sizeof block.header) == WAVERR_STILLPLAYING) Sleep(1);
}

}  // namespace TestHost
