#pragma once

#include <span>
#include <string>
#include <string_view>

#include "QuarnExt/DXPlugin/Base/MediaType.h"

namespace TestHost {

inline constexpr DWORD kSampleRate = 44100;
inline constexpr WAVEFORMATEX kFloatStereo = QuarnExt::DXPlugin::MakeWaveFormat(32, 2, kSampleRate);

/// Whole frames of interleaved audio.
struct CAudioClip {
    WAVEFORMATEX format;
    std::string bytes;
};

template <class Sample>
std::string ToBytes(std::span<const Sample> samples) {
    return {reinterpret_cast<const char*>(samples.data()), samples.size_bytes()};
}

/// Takes stereo 8- or 16-bit PCM or 32-bit floats, as the plug-in does; a file that was cut off plays as far as it
/// goes. Throws `CHostError`, saying what is wrong with anything else.
CAudioClip ParseWav(std::string_view file);
CAudioClip LoadWav(const std::string& path);

/// A loop of notes from the left, the centre and the right, and one in opposite phase.
CAudioClip MakeDemoClip();

}  // namespace TestHost
