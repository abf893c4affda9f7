#pragma once

#include <random>
#include <vector>

#include "Quarn/Audio/DSP/Filter.h"

namespace Quarn::Testing {

/// Interleaved samples with their streams, for processing in place.
class CAudioBlock {
public:
    CAudioBlock(int channels, std::vector<float> interleaved) : samples(std::move(interleaved)) {
        for (int i = 0; i < channels; ++i) {
            m_channels.emplace_back(samples.data(), i, static_cast<int>(samples.size()), channels);
        }
        m_streams = {m_channels.data(), channels};
    }
    CAudioBlock(const CAudioBlock&) = delete;

    /// The same frame over and over.
    static CAudioBlock Repeat(std::initializer_list<float> frame, int frames) {
        std::vector<float> interleaved;
        for (int k = 0; k < frames; ++k) interleaved.insert(interleaved.end(), frame);
        return {static_cast<int>(frame.size()), std::move(interleaved)};
    }

    Audio::DSP::CAudioStreams& GetStreams() { return m_streams; }
    Audio::DSP::CProcessArgs GetArgs(const Audio::DSP::IParamsVariations* variations = nullptr) {
        return {&m_streams, &m_streams, m_channels[0].GetLength(), variations};
    }

    /// Must keep its size.
    std::vector<float> samples;

private:
    std::vector<Audio::DSP::CAudioStream> m_channels;
    Audio::DSP::CAudioStreams m_streams{nullptr, 0};
};

/// White noise at full scale, the same every time.
inline std::vector<float> MakeNoise(int sampleCount) {
    std::minstd_rand random;
    std::uniform_real_distribution<float> distribution(-1, 1);
    std::vector<float> noise(sampleCount);
    for (float& sample : noise) sample = distribution(random);
    return noise;
}

/// Gives the core a sample rate and its default parameters, and returns those.
inline Audio::DSP::CParamsValues StartCore(Audio::DSP::IFilter& core, double sampleRate = 44100) {
    bool resetParams = true;
    core.SetSampleRate(sampleRate, resetParams);
    return Audio::DSP::GetDefaultValues(core.GetInputParamInfos());
}

}  // namespace Quarn::Testing
