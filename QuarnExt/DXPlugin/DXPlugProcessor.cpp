/*
 * Runs the core on blocks of host audio and keeps its values in step with the media parameters.
 * `AllocateResources` readies the core for the stream's sample rate; then `ProcessWithEnvelopes`
 * cuts a block where envelopes change, and `Process` updates the ramps, converts to float, runs
 * the core, and converts back or passes the input on. `m_streaming` decides who may touch the
 * core: a block sets it, and while it is set, `PushValuesToCore` leaves changed values to the next
 * block. `RefreshOutputs` carries the core's results back to the host.
 */
#include "QuarnExt/DXPlugin/DXPlugProcessor.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "QuarnExt/DXPlugin/AudioFormat.h"
#include "QuarnExt/DXPlugin/Base/MediaType.h"

namespace QuarnExt::DXPlugin {

using namespace Quarn::Audio::DSP;
using Quarn::Audio::Plugin::kBypassParam;
using Quarn::Audio::Plugin::kFirstCoreParam;
using Quarn::Core::CAutoLock;

namespace {

/// A stream for each channel of interleaved samples; none without samples.
class CChannels {
public:
    // Channel i starts at sample i and steps by `channelCount`, so the right channel of stereo
    // reads samples 1, 3, 5. There is room for two streams, which `channelCount` must not exceed.
    CChannels(std::span<float> samples, int channelCount, std::int64_t position)
        : m_streams(m_channels.data(), samples.empty() ? 0 : channelCount) {
        for (int i = 0; i < m_streams.GetCount(); ++i) {
            m_channels[i] = {samples.data(), i, static_cast<int>(samples.size()), channelCount, position};
        }
    }
    // `m_streams` is built on the address of `m_channels`, so a copy would refer to the original's
    // array.
    CChannels(const CChannels&) = delete;

    CAudioStreams* Get() { return &m_streams; }

private:
    std::array<CAudioStream, 2> m_channels;
    CAudioStreams m_streams;
};

/// Where the core finds or puts a block's floats: in the host's buffer if it holds floats, else in `scratch`.
std::span<float> GetFloatBuffer(const WAVEFORMATEX& format, BYTE* data, int frames, std::vector<float>& scratch) {
    const size_t count = static_cast<size_t>(frames) * format.nChannels;
    if (IsFloat(format)) return {reinterpret_cast<float*>(data), count};
    // Grows but never shrinks: 480 stereo frames need 960 floats, and later blocks up to that size
    // allocate nothing. The old contents are dropped, since each block fills the buffer afresh.
    if (scratch.size() < count) scratch = std::vector<float>(count);
    return {scratch.data(), count};
}

}  // namespace

// `m_core` is bound before `parts.core` is moved into `m_internals`; the object stays where it is,
// so the reference remains valid. This relies on the order in which the members are declared.
CDXPlugProcessor::CDXPlugProcessor(IUnknown& filter, CPluginParts parts, double refreshRate)
    : m_core(*parts.core),
      m_internals(std::move(parts.core), std::move(parts.editor), &parts.productInfo, parts.settings, refreshRate),
      m_mediaParams(filter, *this, m_internals.GetInputParamInfos(), m_internals.GetOutputParamInfos(),
                    kDefaultSampleRate),
      m_inputParams(m_mediaParams, m_internals.GetInputParamInfos()),
      m_outputParams(m_mediaParams, GetOutputIndex(0), m_internals.GetOutputParamInfos()),
      m_inputFormat(MakeWaveFormat(32, 2, kDefaultSampleRate)),
      m_outputFormat(m_inputFormat),
      m_coreValues(GetDefaultValues(m_core.GetInputParamInfos())),
      m_variations(m_coreValues.GetCount()) {
    m_internals.Connect(m_inputParams, m_outputParams);
}

// The parameter adapters are declared after `m_internals` and so are destroyed before it; it has
// to let go of them first.
CDXPlugProcessor::~CDXPlugProcessor() { m_internals.Disconnect(); }

int CDXPlugProcessor::GetChannelCount() const {
    const IProcessInfo& channels = m_core.GetProcessInfo();
    // A core that only listens is judged by its inputs.
    return channels.GetOutputs().GetCount() > 0 ? channels.GetOutputs().GetCount() : channels.GetInputs().GetCount();
}

HRESULT CDXPlugProcessor::IsValidInputFormat(const WAVEFORMATEX& format) const {
    return GetChannelCount() == 0 || GetChannelCount() == format.nChannels ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CDXPlugProcessor::IsValidOutputFormat(const WAVEFORMATEX& input, const WAVEFORMATEX& output) {
    const bool matches = input.nSamplesPerSec == output.nSamplesPerSec && input.nChannels == output.nChannels;
    return matches ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CDXPlugProcessor::CheckType(const AM_MEDIA_TYPE& type) const {
    // The support check comes first, because the format block is dereferenced right after it.
    return IsSupportedAudio(type) ? IsValidTransform(*GetWaveFormat(type)) : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CDXPlugProcessor::CheckTypes(const AM_MEDIA_TYPE& input, const AM_MEDIA_TYPE& output) const {
    HRESULT result = CheckType(input);
    if (SUCCEEDED(result)) result = CheckType(output);
    return FAILED(result) ? result : IsValidOutputFormat(*GetWaveFormat(input), *GetWaveFormat(output));
}

void CDXPlugProcessor::SuggestOutputFormat(WAVEFORMATEX& format) const {
    if (GetChannelCount() > 0) format.nChannels = static_cast<WORD>(GetChannelCount());
}

HRESULT CDXPlugProcessor::StoreFormat(const AM_MEDIA_TYPE& type, WAVEFORMATEX& format) {
    if (const HRESULT result = CheckType(type); FAILED(result)) return result;
    format = *GetWaveFormat(type);
    // The input's rate counts for both pins. When the input type is being stored, `format` is
    // `m_inputFormat` itself, so the line above has already updated it.
    m_mediaParams.SetSampleRate(static_cast<int>(m_inputFormat.nSamplesPerSec));
    return S_OK;
}

HRESULT CDXPlugProcessor::SetInputType(const AM_MEDIA_TYPE& type) { return StoreFormat(type, m_inputFormat); }

HRESULT CDXPlugProcessor::SetOutputType(const AM_MEDIA_TYPE& type) { return StoreFormat(type, m_outputFormat); }

bool CDXPlugProcessor::HasEqualFormats() const {
    // Compares every field of the header, so formats that differ in any of them count as different
    // even if their samples are laid out alike.
    return std::memcmp(&m_inputFormat, &m_outputFormat, sizeof m_inputFormat) == 0;
}

void CDXPlugProcessor::AllocateResources() {
    // Without the streaming lock, because this calls the host.
    for (int output = 0; output < m_outputParams.GetCount(); ++output) {
        const DWORD index = GetOutputIndex(output);
        if (IsAutomated(output)) m_mediaParams.ParamsBeginCapture(&index, 1);
    }

    const CAutoLock lock(m_streaming);
    bool resetParams = false;
    m_internals.SetSampleRate(m_inputFormat.nSamplesPerSec, resetParams);
    UpdateParamRamps(0);
    // Given in full, because `PushValuesToCore` passes values on only when they differ from
    // `m_coreValues`, which the call above has just brought up to date. That function takes the
    // same lock again, so the lock must be re-entrant.
    m_core.SetParams(m_coreValues);
    PushValuesToCore();
}

void CDXPlugProcessor::FreeResources() {
    // Ends captures for all parameters, whatever the automation settings are by now.
    for (DWORD index = 0; index < m_mediaParams.GetCount(); ++index) m_mediaParams.ParamsEndCapture(&index, 1);
    // Assigning a new vector gives the memory back, which `clear` would not.
    m_inputSamples = std::vector<float>();
    m_outputSamples = std::vector<float>();
}

void CDXPlugProcessor::SetStreaming(bool streaming) {
    // May be read without its own lock, as it changes only under the filter lock, which the caller
    // holds.
    if (m_streaming.GetValue() == streaming) return;
    const CAutoLock lock(m_streaming);
    m_streaming.SetValue(streaming);
}

void CDXPlugProcessor::OnParamChanged(int index) {
    // Outputs are numbered after the inputs: with 10 inputs, index 12 is output 2.
    if (index < m_inputParams.GetCount()) return m_inputParams.NotifyValueChanged(index);
    m_outputParams.NotifyValueChanged(index - m_inputParams.GetCount());
}

void CDXPlugProcessor::PushValuesToCore() {
    const CAutoLock lock(m_streaming);
    if (m_streaming.GetValue()) return;

    UpdateParamRamps(0);
    // Rows are present if a value changed or the last block's ramp still has to be settled.
    if (m_variations.GetRowCount() > 0) m_core.SetParams(m_coreValues);
    m_core.UpdateOutputs();
    for (int output = 0; output < m_outputParams.GetCount(); ++output) {
        m_mediaParams.SetParam(GetOutputIndex(output), m_core.GetOutputParamValues().GetValue(output));
    }
    m_internals.PublishDynamicOutputs();
}

// Brings `m_coreValues` up to the media parameters and describes the way there in `m_variations`.
// Each row is filled for every parameter, since a row that one of them needs is then read for all.
// With 0 frames there is no ramp and new values apply at once.
void CDXPlugProcessor::UpdateParamRamps(int frames) {
    int rowCount = std::exchange(m_rampPending, false) ? 1 : 0;
    const auto write = [&](IParamsVariations::ERow row, int param, double value, bool isNeeded) {
        m_variations.GetRow(row)->SetValue(param, static_cast<float>(value));
        if (isNeeded) rowCount = std::max(rowCount, row + 1);
    };

    for (int i = 0; i < m_coreValues.GetCount(); ++i) {
        CParamMotion motion = m_mediaParams.GetEnvelope(kFirstCoreParam + i).GetMotion();
        const float earlier = m_coreValues.GetValue(i);
        const bool changed = motion.value != earlier;
        m_coreValues.SetValue(i, motion.value);

        // A jump by hand would click, so it is spread over the block.
        if (changed && motion.isHeld && frames > 0) {
            // From 0.2 to 0.8 over 480 frames the increment is 0.6 / 480 = 0.00125. The right-hand
            // side still reads the new value, as `motion` is replaced only afterwards.
            motion = {.value = earlier, .increment = (double{motion.value} - earlier) / frames};
            // `m_coreValues` already holds the target, so the next call would see no change. The
            // flag makes it send the values once more, which puts the core exactly on the target.
            m_rampPending = true;
        }
        write(IParamsVariations::kValuesRow, i, motion.value, changed);
        write(IParamsVariations::kIncrementsRow, i, motion.increment, motion.increment != 0);
        write(IParamsVariations::kCurvaturesRow, i, motion.curvature, motion.curvature != 0);
    }
    m_variations.SetRowCount(rowCount);
}

void CDXPlugProcessor::ProcessWithEnvelopes(std::int64_t position, BYTE* input, BYTE* output, int frames) {
    m_mediaParams.GetChangePositions(position, position + frames, m_changePositions);
    // The block's end closes the last piece. For a block at 1000 with 480 frames and a change at
    // 1200, the pieces have 200 and 280 frames.
    m_changePositions.push_back(position + frames);

    for (const std::int64_t end : m_changePositions) {
        // A change right at the start would make an empty piece.
        if (end == position) continue;
        const int count = static_cast<int>(end - position);
        // Moves the envelopes to the start of the piece, where `UpdateParamRamps` reads their
        // motion.
        m_mediaParams.MoveTo(position);
        Process(position, input, output, count);
        input += count * m_inputFormat.nBlockAlign;
        output += count * m_outputFormat.nBlockAlign;
        position = end;
    }
}

HRESULT CDXPlugProcessor::Process(std::int64_t position, BYTE* input, BYTE* output, int frames) {
    // Claims the core before anything touches it, so that a `PushValuesToCore` on another thread
    // stays out.
    SetStreaming(true);
    UpdateParamRamps(frames);

    std::span<float> inputSamples;
    if (input) {
        inputSamples = GetFloatBuffer(m_inputFormat, input, frames, m_inputSamples);
        if (!IsFloat(m_inputFormat)) ConvertToFloat(m_inputFormat, input, inputSamples);
    }
    const bool coreWrites = m_core.GetProcessInfo().GetOutputs().GetCount() > 0;
    const auto outputSamples =
        coreWrites ? GetFloatBuffer(m_outputFormat, output, frames, m_outputSamples) : std::span<float>();

    const bool produced = RunCore(position, inputSamples, outputSamples, frames);
    m_internals.CountOutputSamples(frames);

    if (coreWrites && produced) {
        if (!IsFloat(m_outputFormat)) ConvertFromFloat(m_outputFormat, outputSamples, output);
    } else {
        PassThrough(input, inputSamples, output, frames);
    }
    // Even with S_FALSE the output has been filled, with silence.
    return input || produced ? S_OK : S_FALSE;
}

bool CDXPlugProcessor::RunCore(std::int64_t position, std::span<float> input, std::span<float> output, int frames) {
    CChannels inputs(input, m_inputFormat.nChannels, position);
    CChannels outputs(output, m_outputFormat.nChannels, position);
    const CProcessArgs args{input.empty() ? nullptr : inputs.Get(), outputs.Get(), frames, &m_variations};

    CFilterBypassManager& bypass = m_internals.GetBypassManager();
    bypass.SetBypass(m_mediaParams.GetEnvelope(kBypassParam).GetValue() >= 0.5f);

    const bool coreListens = m_core.GetProcessInfo().GetInputs().GetCount() > 0;
    // The core may still ring after silent input, so the bypass manager reports whether there was
    // anything to produce.
    if (coreListens && IsSilent(input)) return bypass.ProcessSilence(args, m_core);
    bypass.Process(args, m_core);
    // A generator would never end.
    return !input.empty();
}

void CDXPlugProcessor::PassThrough(const BYTE* input, std::span<const float> inputSamples, BYTE* output,
                                   int frames) const {
    const size_t size = static_cast<size_t>(frames) * m_outputFormat.nBlockAlign;
    if (!input) return FillWithSilence(m_outputFormat, {output, size});
    // `inputSamples` holds the input as floats here, because `Process` has converted them or they
    // lie in the host's buffer.
    if (m_inputFormat.wBitsPerSample != m_outputFormat.wBitsPerSample) {
        return ConvertFromFloat(m_outputFormat, inputSamples, output);
    }
    // PCM does not survive a round trip through float.
    if (input != output) std::memcpy(output, input, size);
}

bool CDXPlugProcessor::IsAutomated(int output) {
    return m_internals.GetMIDIController().GetAutomationOutputSettings().GetAt(output)->IsEnabled();
}

void CDXPlugProcessor::RefreshOutputs() {
    SetStreaming(true);
    IOutputDataSync& sync = m_internals.GetOutputDataSync();
    if (!sync.IsRefreshDue()) return;

    sync.ResetCounter();
    m_core.UpdateOutputs();
    for (int output = 0; output < m_outputParams.GetCount(); ++output) {
        const DWORD index = GetOutputIndex(output);
        const float value = m_core.GetOutputParamValues().GetValue(output);
        if (IsAutomated(output)) {
            // Automated outputs go through the call that belongs to the capture begun in
            // `AllocateResources`; the others are just set.
            m_mediaParams.ParamsChanged(&index, 1, &value);
        } else {
            m_mediaParams.SetParam(index, value);
        }
        SendMIDICCOutput(output);
    }
    m_internals.PublishDynamicOutputs();
}

}  // namespace QuarnExt::DXPlugin
