/*
 * Turns the two rates into a number of samples per refresh, and counts towards it.
 */
#include "Quarn/Audio/DSP/OutputDataSync.h"

#include "Quarn/Core/Numeric.h"

namespace Quarn::Audio::DSP {

void COutputDataSync::SetRefreshRate(double hz) {
    m_refreshRate = hz;
    UpdatePeriod();
}

void COutputDataSync::SetSampleRate(double rate) {
    m_sampleRate = rate;
    UpdatePeriod();
    m_counter = m_samplesPerRefresh;
}

// Added as double, since an int sum could overflow when nothing resets the counter.
void COutputDataSync::AddSamples(int count) { m_counter = Core::SaturateToInt(static_cast<double>(m_counter) + count); }

void COutputDataSync::UpdatePeriod() {
    // Read once, as another thread may set it to 0 between the test and the division. 48000 Hz at
    // 30 Hz gives 1600 samples.
    const double hz = m_refreshRate;
    m_samplesPerRefresh = hz == 0 ? 0 : Core::SaturateToInt(m_sampleRate / hz);
}

}  // namespace Quarn::Audio::DSP
