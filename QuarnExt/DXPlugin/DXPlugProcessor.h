#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "Quarn/Audio/Plugin/AudioPluginInternals.h"
#include "Quarn/System/CriticalSection.h"
#include "QuarnExt/DXPlugin/DXParamAdapter.h"

namespace QuarnExt::DXPlugin {

/// What one plug-in instance is made of. Only the editor may be null, and the settings must outlive the instance.
struct CPluginParts {
    std::unique_ptr<Quarn::Audio::DSP::IFilter> core;
    std::unique_ptr<Quarn::Audio::Plugin::IPluginGUI> editor;
    const Quarn::DataModel::Objects::CProductInfo& productInfo;
    Quarn::Audio::Plugin::IStaticSettings& settings;
};

/// The filter's audio side: it decides on formats, runs the core on blocks in those formats with the values of the
/// media parameters, and publishes the core's outputs. It never writes the audio of a core that has no audio outputs,
/// except to convert it between different sample widths.
///
/// Hold the filter lock, unless an operation says otherwise.
class CDXPlugProcessor : private IMediaParamsClient {
public:
    /// Until a pin is connected.
    static constexpr int kDefaultSampleRate = 44100;

    CDXPlugProcessor(const CDXPlugProcessor&) = delete;

    /// Whether either pin can carry this type.
    HRESULT CheckType(const AM_MEDIA_TYPE& type) const;
    /// Whether the two pins can carry these types at once. Their sample widths may differ.
    HRESULT CheckTypes(const AM_MEDIA_TYPE& input, const AM_MEDIA_TYPE& output) const;
    /// Gives the format the core's number of channels, if it has any.
    void SuggestOutputFormat(WAVEFORMATEX& format) const;

    /// Both leave the format alone when `CheckType` refuses the type.
    HRESULT SetInputType(const AM_MEDIA_TYPE& type);
    HRESULT SetOutputType(const AM_MEDIA_TYPE& type);
    const WAVEFORMATEX& GetInputFormat() const { return m_inputFormat; }
    const WAVEFORMATEX& GetOutputFormat() const { return m_outputFormat; }
    bool HasEqualFormats() const;

    /// Both may be used from any thread, as far as their own classes allow.
    Quarn::Audio::Plugin::CAudioPluginInternalsBase& GetInternals() { return m_internals; }
    CMediaParams& GetMediaParams() { return m_mediaParams; }

protected:
    /// `filter` is the object that derives from this one.
    CDXPlugProcessor(IUnknown& filter, CPluginParts parts, double refreshRate);
    ~CDXPlugProcessor();

    /// Readies the core for a stream in the input format.
    void AllocateResources();
    /// Also ends every capture.
    void FreeResources();
    /// Until the next block, changed values reach the core at once.
    void EndStreaming() { SetStreaming(false); }
    /// [any thread, with or without the filter lock]
    void PushValuesToCore() override;

    /// Processes a block that starts at `position`, in pieces between the starts and ends of envelope segments. The two
    /// buffers may be the same if the formats are equal.
    void ProcessWithEnvelopes(std::int64_t position, BYTE* input, BYTE* output, int frames);
    /// Processes a block with the parameters as they stand. Without an input it renders the core's tail, and gives
    /// S_FALSE when none is left.
    HRESULT Process(std::int64_t position, BYTE* input, BYTE* output, int frames);
    /// Publishes the core's outputs if that is due.
    void RefreshOutputs();

    virtual void SendMIDICCOutput(int output) = 0;

private:
    void OnParamChanged(int index) override;

    HRESULT IsValidTransform(const WAVEFORMATEX& format) const { return IsValidInputFormat(format); }
    HRESULT IsValidInputFormat(const WAVEFORMATEX& format) const;
    static HRESULT IsValidOutputFormat(const WAVEFORMATEX& input, const WAVEFORMATEX& output);
    /// 0 for a core that takes any number.
    int GetChannelCount() const;
    HRESULT StoreFormat(const AM_MEDIA_TYPE& type, WAVEFORMATEX& format);

    void SetStreaming(bool streaming);
    void UpdateParamRamps(int frames);
    /// Returns whether the core produced the block, rather than having fallen silent.
    bool RunCore(std::int64_t position, std::span<float> input, std::span<float> output, int frames);
    void PassThrough(const BYTE* input, std::span<const float> inputSamples, BYTE* output, int frames) const;

    DWORD GetOutputIndex(int output) const { return m_inputParams.GetCount() + output; }
    bool IsAutomated(int output);

    Quarn::Audio::DSP::IFilter& m_core;  // owned by m_internals
    Quarn::Audio::Plugin::CAudioPluginInternalsBase m_internals;
    CMediaParams m_mediaParams;
    CDXParamsAdapter m_inputParams;
    CConstDXParamsAdapter m_outputParams;

    WAVEFORMATEX m_inputFormat;
    WAVEFORMATEX m_outputFormat;

    // While this is set, the core and the three members below it belong to the holder of the filter lock; otherwise to
    // the holder of its own lock. It changes under both.
    Quarn::System::CLockableBool m_streaming;
    Quarn::Audio::DSP::CParamsValues m_coreValues;
    Quarn::Audio::DSP::CParamsVariations m_variations;
    bool m_rampPending = false;  // the last block ramped to a value that the core has not been given as such

    std::vector<float> m_inputSamples;
    std::vector<float> m_outputSamples;
    std::vector<std::int64_t> m_changePositions;
};

}  // namespace QuarnExt::DXPlugin
