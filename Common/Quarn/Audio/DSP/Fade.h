#pragma once

#include <algorithm>

namespace Quarn::Audio::DSP {

/// The change per sample that takes a gain between 0 and 1 in 10 ms, which avoids a click. 0 without a sample rate.
constexpr float GetFadeStep(double sampleRate) {
    constexpr float kFadeSeconds = 0.01f;
    return sampleRate > 0 ? static_cast<float>(1 / (sampleRate * kFadeSeconds)) : 0;
}

/// The gain one sample later.
constexpr float AdvanceFade(float gain, float step) { return std::clamp(gain + step, 0.0f, 1.0f); }

}  // namespace Quarn::Audio::DSP
