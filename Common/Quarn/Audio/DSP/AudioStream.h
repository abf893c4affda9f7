#pragma once

#include <cstdint>
#include <vector>

#include "Quarn/Containers/Vector.h"

namespace Quarn::Audio::DSP {

/// One channel of a block: sample k is `GetData()[k * GetStride()]`, with full scale at 1. A core must not keep a
/// stream beyond the call that brought it.
class IAudioStream {
public:
    /// Null when the stream cannot be written.
    virtual float* GetData() = 0;
    virtual const float* GetData() const = 0;
    virtual int GetLength() const = 0;
    virtual int GetStride() const = 0;

protected:
    ~IAudioStream() = default;
};

using IConstAudioStreams = Containers::IConstVector<IAudioStream>;
using IAudioStreams = Containers::IVector<IAudioStream>;

/// A view of one channel of an interleaved buffer.
class CAudioStream final : public IAudioStream {
public:
    CAudioStream() = default;
    /// `totalSamples` counts all channels, `stride` is their number, and `position` is the host's sample time of the
    /// first frame.
    CAudioStream(float* buffer, int channel, int totalSamples, int stride, std::int64_t position = 0)
        : m_data(buffer ? buffer + channel : nullptr),
          m_totalSamples(totalSamples),
          m_stride(stride),
          m_position(position) {}

    float* GetData() override { return m_data; }
    const float* GetData() const override { return m_data; }
    int GetLength() const override { return m_stride == 0 ? m_totalSamples : m_totalSamples / m_stride; }
    int GetStride() const override { return m_stride; }
    std::int64_t GetPosition() const { return m_position; }

private:
    float* m_data = nullptr;
    int m_totalSamples = 0;
    int m_stride = 0;
    std::int64_t m_position = 0;
};

/// A view of an array of streams.
class CAudioStreams final : public IAudioStreams {
public:
    CAudioStreams(CAudioStream* streams, int count) : m_streams(streams), m_count(streams ? count : 0) {}

    int GetCount() const override { return m_count; }
    const IAudioStream* GetAt(int index) const override { return m_streams + index; }
    IAudioStream* GetAt(int index) override { return m_streams + index; }

private:
    CAudioStream* m_streams;
    int m_count;
};

/// Silence of any length, which cannot be written.
class CEmptyStream final : public IAudioStream {
public:
    explicit CEmptyStream(int length) : m_length(length) {}

    float* GetData() override { return nullptr; }
    const float* GetData() const override { return &kZero; }
    int GetLength() const override { return m_length; }
    int GetStride() const override { return 0; }

private:
    static constexpr float kZero = 0;
    int m_length;
};

class CEmptyStreams final : public IAudioStreams {
public:
    CEmptyStreams(int channelCount, int length) : m_count(channelCount), m_stream(length) {}

    int GetCount() const override { return m_count; }
    const IAudioStream* GetAt(int) const override { return &m_stream; }
    IAudioStream* GetAt(int) override { return &m_stream; }

private:
    int m_count;
    CEmptyStream m_stream;
};

/// A stream with samples of its own.
class CDynamicAudioStream final : public IAudioStream {
public:
    /// Allocates only for a length greater than any before.
    void SetLength(int length) { m_samples.resize(length); }

    float* GetData() override { return m_samples.data(); }
    const float* GetData() const override { return m_samples.data(); }
    int GetLength() const override { return static_cast<int>(m_samples.size()); }
    int GetStride() const override { return 1; }

private:
    std::vector<float> m_samples;
};

/// A source without data reads as silence; a destination that cannot be written is skipped.
void CopyStream(const IAudioStream& source, IAudioStream& destination, int sampleCount);

/// Copies the channels that both sides have.
void CopyStreams(const IConstAudioStreams& sources, IAudioStreams& destinations, int sampleCount);

/// Silences each stream over its own length.
void ZeroStreams(IAudioStreams& streams);

}  // namespace Quarn::Audio::DSP
