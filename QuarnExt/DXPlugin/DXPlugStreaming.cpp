// The part of CDXPlug that runs on the streaming thread.

#include <algorithm>
#include <optional>

#include "QuarnExt/DXPlugin/DXPlug.h"

namespace QuarnExt::DXPlugin {

namespace {

// Whole seconds and the remainder are scaled apart, so a long time does not overflow as time *
// sampleRate could. At 44100 Hz a time of 15,000,000 gives 44100 + 5,000,000 * 44100 / 10,000,000
// = 66150.
std::int64_t ToSamplePosition(REFERENCE_TIME time, std::int64_t sampleRate) {
    constexpr std::int64_t kTimeUnitsPerSecond = 10'000'000;
    return time / kTimeUnitsPerSecond * sampleRate + time % kTimeUnitsPerSecond * sampleRate / kTimeUnitsPerSecond;
}

/// The sample's start, if the stream jumps there.
std::optional<REFERENCE_TIME> GetJumpTime(IMediaSample& sample) {
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
    // A discontinuity without a time gives no jump, and the position then simply runs on.
    if (sample.IsDiscontinuity() != S_OK || FAILED(sample.GetTime(&start, &stop))) return std::nullopt;
    return start;
}

// One input sample may be spread over several output samples. The start time and the discontinuity
// belong to the first alone, as the others continue it; the sync point and preroll marks go to
// all.
void CopyProperties(IMediaSample& source, IMediaSample& target, bool isFirstPart) {
    if (isFirstPart) {
        if (auto start = GetJumpTime(source)) target.SetTime(&*start, nullptr);
        target.SetDiscontinuity(source.IsDiscontinuity() == S_OK);
    }
    target.SetSyncPoint(source.IsSyncPoint() == S_OK);
    target.SetPreroll(source.IsPreroll() == S_OK);
}

// A sample without IBufferState counts as filled.
bool IsUnfilled(IMediaSample& sample) {
    BOOL unfilled = FALSE;
    if (const auto state = Query<IBufferState>(&sample)) state->GetUnfilled(&unfilled);
    return unfilled;
}

void SetUnfilled(IMediaSample& sample, bool unfilled) {
    if (const auto state = Query<IBufferState>(&sample)) state->SetUnfilled(unfilled);
}

}  // namespace

/// A media sample, seen as frames.
class CDXPlug::CBuffer {
public:
    /// Covers the whole frames among the first `size` bytes, and never more than the sample holds.
    HRESULT Open(TComPtr<IMediaSample> sample, LONG size, const WAVEFORMATEX& format) {
        m_sample = std::move(sample);
        m_frameSize = format.nBlockAlign;
        // A negative size counts as 0 and a partial frame is dropped: 1023 bytes at 4 bytes a
        // frame give 255 frames.
        m_frames = std::max<LONG>(0, std::min(size, m_sample->GetSize())) / m_frameSize;
        const HRESULT result = m_sample->GetPointer(&m_data);
        // Success with a null pointer becomes E_POINTER, so after a successful Open GetFrame has
        // memory to point into.
        return FAILED(result) || m_data ? result : E_POINTER;
    }

    IMediaSample& GetSample() const { return *m_sample.Get(); }
    int GetFrames() const { return m_frames; }
    BYTE* GetFrame(int index) const { return m_data + index * m_frameSize; }

    HRESULT Deliver(CBaseOutputPin& pin, int frames) const {
        const HRESULT result = m_sample->SetActualDataLength(frames * m_frameSize);
        return FAILED(result) ? result : pin.Deliver(GetSample());
    }

private:
    TComPtr<IMediaSample> m_sample;
    BYTE* m_data = nullptr;
    int m_frameSize = 0;
    int m_frames = 0;
};

// The lock covers the state check, the position and the processing, but is released before
// delivery, since downstream may block there. A result other than S_OK from CheckStreaming,
// S_FALSE included, goes back to the caller unchanged.
HRESULT CDXPlug::ProcessSample(IMediaSample& sample) {
    std::unique_lock lock(GetLock());
    if (const HRESULT result = m_input.CheckStreaming(); result != S_OK) return result;
    CBuffer input;
    if (const HRESULT result = input.Open(&sample, sample.GetActualDataLength(), GetInputFormat()); FAILED(result)) {
        return result;
    }
    // The position is set from the sample's time at a jump; otherwise Advance keeps it by counting
    // frames.
    if (const auto start = GetJumpTime(sample)) m_position = ToSamplePosition(*start, GetInputFormat().nSamplesPerSec);

    // In place, the input sample itself goes downstream, so it must be writable and the output
    // must have the same format.
    const bool inPlace = HasEqualFormats() && !m_input.IsReadOnly();
    if (inPlace) ProcessBlock(input.GetFrame(0), input.GetFrame(0), input.GetFrames());
    lock.unlock();
    return inPlace ? input.Deliver(m_output, input.GetFrames()) : ProcessIntoOwnSamples(input);
}

HRESULT CDXPlug::ProcessIntoOwnSamples(const CBuffer& input) {
    int done = 0;
    // The body runs once even for an empty input, so its flags still reach downstream. An input of
    // 1000 frames with output samples of 400 goes out as 400, 400 and 200.
    do {
        CBuffer output;
        // Left unlocked here; TakeOutputBuffer locks it once it has a sample.
        std::unique_lock lock(GetLock(), std::defer_lock);
        if (const HRESULT result = TakeOutputBuffer(output, lock); result != S_OK) return result;
        const int frames = std::min(input.GetFrames() - done, output.GetFrames());
        ProcessBlock(input.GetFrame(done), output.GetFrame(0), frames);
        lock.unlock();

        CopyProperties(input.GetSample(), output.GetSample(), done == 0);
        SetUnfilled(output.GetSample(), IsUnfilled(input.GetSample()));
        if (const HRESULT result = output.Deliver(m_output, frames); result != S_OK) return result;
        done += frames;
    } while (done < input.GetFrames());
    return S_OK;
}

// The caller holds the lock. Input and output may be the same memory. Messages are delivered
// before the block that they belong to, and m_position is the block's first frame until Advance
// moves it.
void CDXPlug::ProcessBlock(BYTE* input, BYTE* output, int frames) {
    m_softSynth.DeliverPendingMessages(frames);
    ProcessWithEnvelopes(m_position, input, output, frames);
    Advance(frames);
    RefreshOutputs();
}

void CDXPlug::Advance(int frames) {
    m_position += frames;
    m_softSynth.Advance(frames);
}

HRESULT CDXPlug::TakeOutputBuffer(CBuffer& buffer, std::unique_lock<CCritSec>& lock) {
    TComPtr<IMediaSample> sample;
    // Waiting for a free sample can block, so the lock is not held yet.
    if (const HRESULT result = m_output.GetDeliveryBuffer(sample); FAILED(result)) return result;
    // Not every allocator resets a sample that comes back to it.
    sample->SetTime(nullptr, nullptr);
    sample->SetSyncPoint(FALSE);
    sample->SetDiscontinuity(FALSE);
    sample->SetPreroll(FALSE);
    SetUnfilled(*sample.Get(), false);

    lock.lock();
    // The stream may have been stopped or flushed during the wait, so its state is checked again
    // under the lock.
    if (const HRESULT result = m_input.CheckStreaming(); result != S_OK) return result;
    if (const HRESULT result = buffer.Open(sample, sample->GetSize(), GetOutputFormat()); FAILED(result)) return result;
    // A sample too small for one frame is an error, because the callers' loops would never get on
    // with 0 frames.
    return buffer.GetFrames() > 0 ? S_OK : VFW_E_BUFFER_OVERFLOW;
}

HRESULT CDXPlug::DeliverTail() {
    for (;;) {
        // A sample of its own for each block: downstream may still be holding the one before.
        CBuffer output;
        std::unique_lock lock(GetLock(), std::defer_lock);
        if (const HRESULT result = TakeOutputBuffer(output, lock); result != S_OK) return result;
        m_softSynth.DeliverPendingMessages(output.GetFrames());
        // There is no input any more, hence the null. S_FALSE ends the tail, and the sample just
        // taken is released undelivered.
        if (Process(m_position, nullptr, output.GetFrame(0), output.GetFrames()) == S_FALSE) return S_OK;
        Advance(output.GetFrames());
        lock.unlock();

        if (const HRESULT result = output.Deliver(m_output, output.GetFrames()); result != S_OK) return result;
    }
}

// A failed tail does not hold back the end of the stream, so downstream is not left waiting for
// it; the tail's error is still the one returned. If the input is no longer streaming, no end is
// sent.
HRESULT CDXPlug::FinishStream() {
    const HRESULT tailResult = DeliverTail();
    if (const HRESULT result = m_input.CheckStreaming(); result != S_OK) return result;
    const HRESULT endResult = m_output.DeliverEndOfStream();
    return FAILED(tailResult) ? tailResult : endResult;
}

}  // namespace QuarnExt::DXPlugin
