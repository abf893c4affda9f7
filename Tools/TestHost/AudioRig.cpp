/*
 * Drives a filter by hand: blocks cut from the caller's audio leave through a source pin, pass the
 * filter and arrive at a sink pin, which calls a callback or appends them to a buffer. Both pins
 * belong to one small filter owned by the rig. The input is connected before the output, the
 * plug-in starts before the rig's own filter, and both are stopped before anything is
 * disconnected. Sending happens on the caller's thread, while the collected output is guarded by
 * the filter lock so that another thread can take it.
 */
#include "Tools/TestHost/AudioRig.h"

#include "Quarn/Core/Ownership.h"
#include "QuarnExt/DXPlugin/Base/BasePin.h"

namespace TestHost {

using namespace QuarnExt::DXPlugin;

namespace {

class CSourcePin final : public CBaseOutputPin {
public:
    CSourcePin(CBaseFilter& filter, int blockFrames) : CBaseOutputPin(filter, L"Source"), m_blockFrames(blockFrames) {}

    /// Takes one block off the front of the audio.
    HRESULT SendBlock(std::string_view& audio, std::optional<REFERENCE_TIME> jumpTo) {
        // This reference is dropped on return, so the allocator can reuse the buffer once the
        // filter has let go of it too.
        TComPtr<IMediaSample> sample;
        const HRESULT result = TakeBlock(audio, jumpTo, sample);
        return FAILED(result) ? result : Deliver(*sample.Get());
    }

    /// Fills a sample from the allocator with one block off the front of the audio.
    HRESULT TakeBlock(std::string_view& audio, std::optional<REFERENCE_TIME> jumpTo, TComPtr<IMediaSample>& sample) {
        BYTE* data = nullptr;
        HRESULT result = GetDeliveryBuffer(sample);
        if (SUCCEEDED(result)) result = sample->GetPointer(&data);
        if (FAILED(result)) return result;

        // The last block may be short, and empty audio gives a sample of length 0. With 512 frames
        // of 8 bytes a block holds 4096 bytes, so 5000 bytes leave as 4096 and 904.
        const size_t size = audio.copy(reinterpret_cast<char*>(data), m_blockSize);
        audio.remove_prefix(size);
        sample->SetActualDataLength(static_cast<LONG>(size));
        // The flag and the time are written for every block, jump or not, so nothing depends on
        // what a recycled sample held before. A null start leaves the sample without a time stamp.
        sample->SetDiscontinuity(jumpTo.has_value());
        sample->SetTime(jumpTo ? &*jumpTo : nullptr, nullptr);
        return S_OK;
    }

private:
    // No type is refused here, which leaves the choice of format to the filter at the other end.
    HRESULT CheckMediaType(const AM_MEDIA_TYPE&) override { return S_OK; }

    HRESULT DecideBufferSize(IMemAllocator& allocator, ALLOCATOR_PROPERTIES& request) override {
        // The size depends on the agreed format, so it is set here and not in the constructor: 512
        // frames of 16-bit stereo make 2048 bytes. TakeBlock relies on it.
        m_blockSize = m_blockFrames * GetWaveFormat(GetCurrentMediaType())->nBlockAlign;
        request.cBuffers = 2;
        request.cbBuffer = m_blockSize;
        ALLOCATOR_PROPERTIES granted;
        return allocator.SetProperties(&request, &granted);
    }

    const int m_blockFrames;
    LONG m_blockSize = 0;
};

class CSinkPin final : public CBaseInputPin {
public:
    explicit CSinkPin(CBaseFilter& filter) : CBaseInputPin(filter, L"Sink") {}

    STDMETHODIMP Receive(IMediaSample* sample) override {
        BYTE* data = nullptr;
        if (const HRESULT result = sample->GetPointer(&data); FAILED(result)) return result;
        const std::string_view audio(reinterpret_cast<char*>(data), sample->GetActualDataLength());
        // The callback's answer goes back to the filter as the result of the delivery. It runs
        // without the filter lock, so a callback that waits does not hold up TakeOutput; `output`
        // gets nothing in this mode.
        if (sink) return sink(audio);

        const std::scoped_lock lock(GetFilter().GetLock());
        output += audio;
        return S_OK;
    }

    STDMETHODIMP EndOfStream() override {
        ++endOfStreamCount;
        return S_OK;
    }

    CAudioRig::Sink sink;
    std::string output;  // under the filter lock
    // Atomic because GetEndOfStreamCount reads it without the lock.
    std::atomic<int> endOfStreamCount = 0;

private:
    HRESULT CheckMediaType(const AM_MEDIA_TYPE&) override { return S_OK; }
};

// Without a format the type stays as constructed, naming no preference. If the format cannot be
// stored, no connection is tried.
HRESULT ConnectPins(IPin& output, IPin& input, const std::optional<WAVEFORMATEX>& format) {
    CMediaType type;
    const HRESULT result = format ? type.Assign(*format) : S_OK;
    return FAILED(result) ? result : output.Connect(&input, &type);
}

}  // namespace

/// The filter to which the rig's own two pins belong.
class CAudioRig::CEnds final : private Quarn::Core::THolder<CCritSec>, public CBaseFilter {
public:
    // The lock sits in a private base listed first, so it is constructed before CBaseFilter
    // receives it and destroyed after it.
    explicit CEnds(int blockFrames) : CBaseFilter(nullptr, GetHeld(), GUID_NULL), source(*this, blockFrames) {}

    int GetPinCount() const override { return 2; }
    CBasePin* GetPin(int index) override {
        if (index == 0) return &source;
        return index == 1 ? &sink : nullptr;
    }

    CSourcePin source;
    CSinkPin sink{*this};
};

CAudioRig::CAudioRig(TComPtr<IBaseFilter> filter, const WAVEFORMATEX& input, std::optional<WAVEFORMATEX> output,
                     int blockFrames)
    : m_filter(std::move(filter)), m_ends(MakeComObject<CEnds>(blockFrames)) {
    const auto inputPin = GetPin(*m_filter.Get(), PINDIR_INPUT);
    const auto outputPin = GetPin(*m_filter.Get(), PINDIR_OUTPUT);
    // The input comes first because transform filters commonly offer output types only once their
    // input type is known.
    HRESULT result = ConnectPins(m_ends->source, *inputPin.Get(), input);
    if (SUCCEEDED(result)) result = ConnectPins(*outputPin.Get(), m_ends->sink, output);
    // The destructor does not run when a constructor throws, so a half-made connection is undone
    // before Check reports the failure.
    if (FAILED(result)) Disconnect();
    Check(result, "connect the plug-in");
}

CAudioRig::~CAudioRig() {
    // DirectShow pins refuse to disconnect while their filter is not stopped. Results are ignored,
    // as a destructor must not throw.
    m_filter->Stop();
    m_ends->Stop();
    Disconnect();
}

void CAudioRig::Disconnect() {
    for (int i = 0; i < m_ends->GetPinCount(); ++i) {
        // Each end records the connection and has to be told. The peer goes first, since it can no
        // longer be found after our own pin has forgotten it. A pin that was never connected has
        // no peer, which suits the failed constructor.
        if (const auto peer = m_ends->GetPin(i)->GetPeer()) peer->Disconnect();
        m_ends->GetPin(i)->Disconnect();
    }
}

void CAudioRig::Run() {
    Check(m_filter->Run(0), "start the plug-in");
    Check(m_ends->Run(0), "start the stream");
}

void CAudioRig::SetSink(Sink sink) { m_ends->sink.sink = std::move(sink); }

HRESULT CAudioRig::Send(std::string_view audio, std::optional<REFERENCE_TIME> jumpTo) {
    HRESULT result = S_OK;
    do {
        // `exchange` gives the jump to the first block only; otherwise each block would claim to
        // start at the same time. Any result but S_OK ends the loop, including the success code
        // S_FALSE, which the caller gets back.
        result = m_ends->source.SendBlock(audio, std::exchange(jumpTo, {}));
    } while (result == S_OK && !audio.empty());
    return result;
}

// Only the local view is shortened, so the caller's audio is unchanged and a second call takes the
// same block again.
TComPtr<IMediaSample> CAudioRig::TakeBlock(std::string_view audio) {
    TComPtr<IMediaSample> sample;
    Check(m_ends->source.TakeBlock(audio, std::nullopt, sample), "take a sample from the allocator");
    return sample;
}

HRESULT CAudioRig::SendBlock(IMediaSample& block) { return m_ends->source.Deliver(block); }

HRESULT CAudioRig::SendEndOfStream() { return m_ends->source.DeliverEndOfStream(); }

std::string CAudioRig::TakeOutput() {
    const std::scoped_lock lock(m_ends->GetLock());
    return std::exchange(m_ends->sink.output, {});
}

int CAudioRig::GetEndOfStreamCount() const { return m_ends->sink.endOfStreamCount; }

// Output left from earlier sends comes first in the result. S_FALSE passes Check, so a stream that
// ended early does not throw here.
std::string CAudioRig::Process(std::string_view audio, std::optional<REFERENCE_TIME> jumpTo) {
    Check(Send(audio, jumpTo), "process audio");
    return TakeOutput();
}

}  // namespace TestHost
