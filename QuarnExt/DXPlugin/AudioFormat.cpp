/*
 * Moves samples between a stream's byte layout and floats. The bit width alone picks the path: 8
 * and 16 bits go through the PCM template, and whatever remains is copied as raw floats, so the
 * format must have passed the support test first. The span sets the length of a conversion; the
 * byte pointer must reach at least as far.
 */
#include "QuarnExt/DXPlugin/AudioFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "Quarn/Core/Numeric.h"
#include "QuarnExt/DXPlugin/Base/MediaType.h"

namespace QuarnExt::DXPlugin {

namespace {

// With a zero of 128 and a full scale of 127, code 255 reads as 127 / 127 = 1 and code 0 as -128 /
// 127, about -1.008.
template <class Code, int kZero, int kFullScale>
struct TPcm {
    static constexpr int kSilence = kZero;

    static void Read(const BYTE* source, std::span<float> samples) {
        const auto* codes = reinterpret_cast<const Code*>(source);
#pragma GCC unroll 4
        for (float& sample : samples) sample = static_cast<float>(*codes++ - kZero) * (1.0f / kFullScale);
    }

    static void Write(std::span<const float> samples, BYTE* destination) {
        std::ranges::transform(samples, reinterpret_cast<Code*>(destination), [](float sample) {
            // Clamping first keeps the sum inside the code type. In 8 bits -1 gives -127 + 128 =
            // 1, never 0, and 0.5 gives 63.5, cut to 63, so 191.
            return static_cast<Code>(Quarn::Core::SaturateToInt(std::clamp(sample, -1.0f, 1.0f) * kFullScale) + kZero);
        });
    }
};

using CPcm8 = TPcm<std::uint8_t, 128, 127>;
using CPcm16 = TPcm<std::int16_t, 0, 32767>;

bool HasSupportedWidth(const WAVEFORMATEX& format) {
    // 32 bits pass only under the float tag, which lets the other functions tell floats by width
    // alone.
    if (format.wFormatTag == WAVE_FORMAT_IEEE_FLOAT) return format.wBitsPerSample == 32;
    const bool isPcm = format.wFormatTag == WAVE_FORMAT_PCM || format.wFormatTag == WAVE_FORMAT_EXTENSIBLE;
    return isPcm && (format.wBitsPerSample == 8 || format.wBitsPerSample == 16);
}

}  // namespace

bool IsSupportedAudio(const AM_MEDIA_TYPE& type) {
    const WAVEFORMATEX* format = GetWaveFormat(type);
    if (type.majortype != MEDIATYPE_Audio || type.bTemporalCompression || !format) return false;
    // The cast refuses a rate of 0 and those from 2^31 up, which turn negative.
    return HasSupportedWidth(*format) && (format->nChannels == 1 || format->nChannels == 2) &&
           static_cast<int>(format->nSamplesPerSec) > 0 &&
           format->nBlockAlign == format->nChannels * format->wBitsPerSample / 8;
}

void ConvertToFloat(const WAVEFORMATEX& format, const BYTE* source, std::span<float> samples) {
    if (format.wBitsPerSample == 8) return CPcm8::Read(source, samples);
    if (format.wBitsPerSample == 16) return CPcm16::Read(source, samples);
    std::memcpy(samples.data(), source, samples.size_bytes());
}

void ConvertFromFloat(const WAVEFORMATEX& format, std::span<const float> samples, BYTE* destination) {
    if (format.wBitsPerSample == 8) return CPcm8::Write(samples, destination);
    if (format.wBitsPerSample == 16) return CPcm16::Write(samples, destination);
    std::memcpy(destination, samples.data(), samples.size_bytes());
}

void FillWithSilence(const WAVEFORMATEX& format, std::span<BYTE> bytes) {
    // Filling bytewise works because silence in the wider formats is all zero bytes.
    std::ranges::fill(bytes, static_cast<BYTE>(format.wBitsPerSample == 8 ? CPcm8::kSilence : 0));
}

bool IsSilent(std::span<const float> samples) {
    constexpr float kSilenceLevel = 1e-10f;
    // An empty span counts as silent; a NaN fails the comparison and does not.
    return std::ranges::all_of(samples, [](float sample) { return std::abs(sample) <= kSilenceLevel; });
}

}  // namespace QuarnExt::DXPlugin
