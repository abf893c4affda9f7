#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "Tools/TestHost/AudioClip.h"
#include "Tools/TestHost/Plugin.h"

namespace TestHost {

/// A source and a sink around a filter, without a graph, as audio hosts drive their plug-ins: what is sent has reached
/// the sink when the call returns. The filter starts stopped, and is stopped and disconnected in the end.
class CAudioRig {
public:
    static constexpr int kBlockFrames = 512;

    /// Takes the audio in place of the rig, and answers for it. [the sending thread]
    using Sink = std::function<HRESULT(std::string_view audio)>;

    /// Without an output format, the filter chooses.
    explicit CAudioRig(TComPtr<IBaseFilter> filter, const WAVEFORMATEX& input = kFloatStereo,
                       std::optional<WAVEFORMATEX> output = std::nullopt, int blockFrames = kBlockFrames);
    CAudioRig(const CAudioRig&) = delete;
    ~CAudioRig();

    void Run();
    /// Call it while nothing is being sent.
    void SetSink(Sink sink);

    /// Sends the audio in blocks, up to the first that is refused; no audio makes one empty block. With a time, the
    /// stream jumps there.
    HRESULT Send(std::string_view audio, std::optional<REFERENCE_TIME> jumpTo = std::nullopt);
    HRESULT SendEndOfStream();
    /// The first block of the audio in a sample of the rig's allocator, for `SendBlock`: all that the source does
    /// before the plug-in's work begins, which may wait for the allocator. Throws when there is no sample.
    TComPtr<IMediaSample> TakeBlock(std::string_view audio);
    /// Sends the block through the plug-in; it has reached the sink when the call returns.
    HRESULT SendBlock(IMediaSample& block);

    /// What has arrived since the last call. [any thread]
    std::string TakeOutput();
    int GetEndOfStreamCount() const;

    /// Sends the audio and takes the output.
    std::string Process(std::string_view audio, std::optional<REFERENCE_TIME> jumpTo = std::nullopt);

private:
    class CEnds;

    void Disconnect();

    TComPtr<IBaseFilter> m_filter;
    TComPtr<CEnds> m_ends;
};

}  // namespace TestHost
