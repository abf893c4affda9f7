/*
 * Copies and silences audio channels of any stride, with silence being a copy from a stream that
 * repeats one zero.
 */
#include "Quarn/Audio/DSP/AudioStream.h"

#include <algorithm>

namespace Quarn::Audio::DSP {

void CopyStream(const IAudioStream& source, IAudioStream& destination, int sampleCount) {
    const float* from = source.GetData();
    float* to = destination.GetData();
    const int fromStride = source.GetStride();
    const int toStride = destination.GetStride();
    if (!to || (from == to && fromStride == toStride)) return;

    // The lengths of the streams are not checked, so sampleCount has to fit both. A source stride
    // of 0 reads the same sample each time.
    for (int k = 0; k < sampleCount; ++k) to[k * toStride] = from ? from[k * fromStride] : 0;
}

void CopyStreams(const IConstAudioStreams& sources, IAudioStreams& destinations, int sampleCount) {
    // Further destination channels keep their contents.
    const int channels = std::min(sources.GetCount(), destinations.GetCount());
    for (int i = 0; i < channels; ++i) CopyStream(*sources.GetAt(i), *destinations.GetAt(i), sampleCount);
}

void ZeroStreams(IAudioStreams& streams) {
    for (int i = 0; i < streams.GetCount(); ++i) {
        IAudioStream& stream = *streams.GetAt(i);
        CopyStream(CEmptyStream(stream.GetLength()), stream, stream.GetLength());
    }
}

}  // namespace Quarn::Audio::DSP
