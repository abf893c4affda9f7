#pragma once

#include <span>

#include "QuarnExt/DXPlugin/Base/DirectShow.h"

// The sample formats that the filter takes. Apart from the test itself, these functions expect a supported format.

namespace QuarnExt::DXPlugin {

/// Whether the type is mono or stereo audio in 8- or 16-bit PCM or 32-bit floats, with a consistent wave format.
bool IsSupportedAudio(const AM_MEDIA_TYPE& type);

inline bool IsFloat(const WAVEFORMATEX& format) { return format.wBitsPerSample == 32; }

/// The largest PCM code reads as 1, and so the smallest as a little less than -1.
void ConvertToFloat(const WAVEFORMATEX& format, const BYTE* source, std::span<float> samples);

/// PCM is clamped to full scale and truncated toward zero.
void ConvertFromFloat(const WAVEFORMATEX& format, std::span<const float> samples, BYTE* destination);

void FillWithSilence(const WAVEFORMATEX& format, std::span<BYTE> bytes);

bool IsSilent(std::span<const float> samples);

}  // namespace QuarnExt::DXPlugin
