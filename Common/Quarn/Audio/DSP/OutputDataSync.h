#pragma once

#include <atomic>

namespace Quarn::Audio::DSP {

/// Says when a core's display outputs are due for a refresh, so that the block size does not decide how often.
class IOutputDataSync {
public:
    virtual bool IsRefreshDue() const = 0;
    virtual void ResetCounter() = 0;
    /// At 0 Hz every block is due.
    virtual void SetRefreshRate(double hz) = 0;
    virtual double GetRefreshRate() const = 0;
    virtual ~IOutputDataSync() = default;
};

/// Counts the samples that it is told of. Until both rates are set, every block is due. Any thread may set
/// the refresh rate; the rest is for one thread at a time.
class COutputDataSync : public IOutputDataSync {
public:
    bool IsRefreshDue() const override { return m_counter >= m_samplesPerRefresh; }
    void ResetCounter() override { m_counter = 0; }
    void SetRefreshRate(double hz) override;
    double GetRefreshRate() const override { return m_refreshRate; }

    /// Makes a refresh due at once.
    void SetSampleRate(double rate);
    void AddSamples(int count);

private:
    void UpdatePeriod();

    int m_counter = 0;
    std::atomic<int> m_samplesPerRefresh = 0;
    std::atomic<double> m_refreshRate = 0;
    std::atomic<double> m_sampleRate = 0;
};

}  // namespace Quarn::Audio::DSP
