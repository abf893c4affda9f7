/*
 * Translates between the host's MIDI events, timed in ticks, and parameters, timed in samples.
 * Sequenced control changes wait in m_pending until DeliverPendingMessages finds them due, while
 * OnInput applies live ones at once; both paths end in ApplyMessages, which moves the listening
 * parameters and informs MIDI learn. SendOutput goes the other way, from a parameter to the host's
 * sink. OnStart resets the three position counters and OnLoop shifts the offset. Advance has to
 * follow each processed block, or the window stands still and later messages never come due.
 */
#include "QuarnExt/DXPlugin/SoftSynth.h"

#include <algorithm>

#include "Quarn/Core/Numeric.h"
#include "Quarn/System/FloatingPointGuard.h"
#include "QuarnExt/DXPlugin/Base/BaseFilter.h"
#include "QuarnExt/DXPlugin/DXPlugProcessor.h"

namespace QuarnExt::DXPlugin {

using namespace Quarn::Audio::Plugin;

namespace {

constexpr BYTE kControlChangeStatus = 0xB0;
constexpr BYTE kChannelMask = 0x0F;
constexpr std::int64_t kMillisecondsPerSecond = 1000;

float ApplyResponse(const IMIDICCSetting& setting, float position) {
    return Quarn::Math::GetResponseCurveFunctions(setting.GetResponse()).forward.GetValue(position);
}

bool ListensTo(const IMIDICCSetting& setting, const IConstMIDICCMessage& change) {
    return setting.IsEnabled() && setting.GetNumber() == change.GetNumber() &&
           (setting.GetChannel() == kAnyMIDIChannel || setting.GetChannel() == change.GetChannel());
}

float ToParamValue(const IMIDICCSetting& setting, int controllerValue) {
    // The cast avoids an integer division, which would give 0 for every value below the top one.
    // If the curve answers 0.5, a range of 20 to 40 gives 30.
    const float position = ApplyResponse(setting, static_cast<float>(controllerValue) / kMaxMIDIData);
    return setting.GetMin() + position * (setting.GetMax() - setting.GetMin());
}

BYTE ToMidiData(int value) { return static_cast<BYTE>(std::clamp(value, 0, kMaxMIDIData)); }

BYTE ToControllerValue(const IMIDICCSetting& setting, float value) {
    const float range = setting.GetMax() - setting.GetMin();
    // An empty range would divide by zero, so it counts as position 0. A reversed range works:
    // from 40 down to 20, the value 35 gives -5 / -20 = 0.25.
    const float position = range == 0 ? 0 : std::clamp((value - setting.GetMin()) / range, 0.0f, 1.0f);
    return ToMidiData(Quarn::Core::SaturateToInt(ApplyResponse(setting, position) * kMaxMIDIData + 0.5));
}

/// Hands on each record up to the first that cannot be read.
template <class Record, class Take>
HRESULT ReadQueue(TIMfxQueue<Record>* queue, Take take) try {
    if (!queue) return E_POINTER;
    int count = 0;
    HRESULT result = queue->GetCount(&count);
    for (int i = 0; SUCCEEDED(result) && i < count; ++i) {
        Record record{};
        result = queue->GetAt(i, &record);
        if (SUCCEEDED(result)) take(record);
    }
    return result;
} catch (const std::bad_alloc&) {
    // The callbacks grow vectors, and no exception may cross the COM boundary into the host.
    return E_OUTOFMEMORY;
}

}  // namespace

CSoftSynth::CSoftSynth(CBaseFilter& filter, CDXPlugProcessor& processor, CPersistStream& state)
    : TComObject(&filter.GetOwner()),
      m_lock(filter.GetLock()),
      m_processor(processor),
      m_state(state),
      m_controller(processor.GetInternals().GetMIDIController()) {}

IUnknown* CSoftSynth::FindInterface(REFIID iid) { return FindAmong<IMfxSoftSynth, IMfxInputPort>(this, iid); }

STDMETHODIMP CSoftSynth::Connect(IUnknown* context) {
    const Quarn::System::CFloatingPointGuard floatingPoint;
    const std::scoped_lock lock(m_lock);
    // Any of the three may end up null: the conversions fall back from one converter to the other
    // and then to 0, and SendOutput stays silent without a sink.
    m_sink = Query<IMfxOutputSink>(context);
    m_tickConverter = Query<IMfxTickConverter>(context);
    m_timeConverter = Query<IMfxTimeConverter>(context);
    return S_OK;
}

STDMETHODIMP CSoftSynth::SetOutputSink(IMfxOutputSink* sink) {
    const Quarn::System::CFloatingPointGuard floatingPoint;
    const std::scoped_lock lock(m_lock);
    m_sink = sink;
    return S_OK;
}

STDMETHODIMP CSoftSynth::GetOutputSink(IMfxOutputSink** sink) {
    const std::scoped_lock lock(m_lock);
    const HRESULT result = Answer(sink, m_sink);
    return FAILED(result) || m_sink ? result : S_FALSE;
}

std::int64_t CSoftSynth::ToSamples(LONG ticks) const {
    if (m_timeConverter) {
        CMfxTime time{EMfxTimeFormat::kTicks, ticks};
        m_timeConverter->ConvertTime(&time, EMfxTimeFormat::kSamples);
        return time.value;
    }
    if (!m_tickConverter) return 0;
    const std::int64_t rate = m_processor.GetInputFormat().nSamplesPerSec;
    // Multiplies before dividing, in 64 bits, to keep the fraction of a second: 15 ms at 44100 Hz
    // give 661 samples, while dividing first would give 0.
    return rate * m_tickConverter->TicksToMilliseconds(ticks) / kMillisecondsPerSecond;
}

LONG CSoftSynth::ToTicks(std::int64_t samples) const {
    if (m_timeConverter) {
        CMfxTime time{EMfxTimeFormat::kSamples, samples};
        m_timeConverter->ConvertTime(&time, EMfxTimeFormat::kTicks);
        return static_cast<LONG>(time.value);
    }
    if (!m_tickConverter) return 0;
    const std::int64_t rate = m_processor.GetInputFormat().nSamplesPerSec;
    return m_tickConverter->MillisecondsToTicks(static_cast<LONG>(samples * kMillisecondsPerSecond / rate));
}

STDMETHODIMP CSoftSynth::OnStart(LONG ticks) {
    const Quarn::System::CFloatingPointGuard floatingPoint;
    const std::scoped_lock lock(m_lock);
    m_start = ToSamples(ticks);
    // Messages already in m_pending stay there and are measured from the new start.
    m_processed = 0;
    m_loopOffset = 0;
    return S_OK;
}

STDMETHODIMP CSoftSynth::OnLoop(LONG restartTicks, LONG stopTicks) {
    const Quarn::System::CFloatingPointGuard floatingPoint;
    const std::scoped_lock lock(m_lock);
    // Each end is converted by itself, since a tick difference has no fixed length when the tempo
    // changes. A jump from sample 88200 back to 44100 adds 44100, so an event at 44100 in the
    // second pass comes due at 88200.
    m_loopOffset += ToSamples(stopTicks) - ToSamples(restartTicks);
    return S_OK;
}

STDMETHODIMP CSoftSynth::OnEvents(LONG, LONG, int, IMfxEventQueue* events) {
    const Quarn::System::CFloatingPointGuard floatingPoint;
    const std::scoped_lock lock(m_lock);
    return ReadQueue(events, [&](const CMfxEvent& event) {
        if (event.type != EMfxEventType::kControlChange) return;
        // Builds the status byte as MIDI sends it, with a zero-based channel in the low four bits:
        // channel 2 gives 0xB2.
        const BYTE status = kControlChangeStatus | (event.channel & kChannelMask);
        m_pending.push_back({event.ticks, status, event.controller, event.value, 0});
    });
}

STDMETHODIMP CSoftSynth::OnInput(int, IMfxDataQueue* messages) {
    const Quarn::System::CFloatingPointGuard floatingPoint;
    const std::scoped_lock lock(m_lock);
    // Reading is finished before anything is applied, so a queue that fails halfway still moves
    // parameters with what it gave. The messages' own times are ignored.
    std::vector<CMfxShortMessage> read;
    const HRESULT result = ReadQueue(messages, [&](const CMfxShortMessage& message) { read.push_back(message); });
    ApplyMessages(read);
    return result;
}

void CSoftSynth::DeliverPendingMessages(int frames) {
    std::vector<CMfxShortMessage> due;
    auto next = m_pending.begin();
    for (; next != m_pending.end(); ++next) {
        // Counted from the start of playback with loops unrolled. With m_start 1000 and
        // m_processed 512, an event at sample 1600 gets position 600 and is due in a block of 256
        // frames, which covers 512 to 767.
        const std::int64_t position = ToSamples(next->ticks) + m_loopOffset - m_start;
        // Stops at the first message that lies ahead, so those behind it wait as well; this relies
        // on messages arriving in order of time.
        if (position >= m_processed + frames) break;
        if (position >= m_processed) due.push_back(*next);
    }
    // Removes the late messages along with the due ones, leaving the first future one at the
    // front.
    m_pending.erase(m_pending.begin(), next);
    ApplyMessages(due);
}

void CSoftSynth::ApplyMessages(std::span<const CMfxShortMessage> messages) {
    const auto decode = [](const CMfxShortMessage& message) {
        // The status byte counts channels from 0, the settings from kFirstMIDIChannel. Masking
        // keeps both data bytes in the MIDI range.
        return CMIDICCMessage((message.status & kChannelMask) + kFirstMIDIChannel, message.data1 & kMaxMIDIData,
                              message.data2 & kMaxMIDIData);
    };

    // MIDI learn is told only of the last control change in a call, while each of them moves
    // parameters.
    const CMfxShortMessage* last = nullptr;
    for (const CMfxShortMessage& message : messages) {
        if ((message.status & ~kChannelMask) != kControlChangeStatus) continue;
        MoveParams(decode(message));
        last = &message;
    }
    // MIDI learn has to see even a message that repeats the one before.
    if (last) m_controller.GetLastMessage().Assign(decode(*last), true);
}

void CSoftSynth::MoveParams(const IConstMIDICCMessage& change) {
    const IConstMIDICCSettings& settings = m_controller.GetMIDIInputSettings();
    // The index of a setting is also that of its parameter. The loop does not stop at a match, so
    // one controller can move several parameters.
    for (DWORD index = 0; static_cast<int>(index) < settings.GetCount(); ++index) {
        const IMIDICCSetting& setting = *settings.GetAt(index);
        if (!ListensTo(setting, change)) continue;

        const float value = ToParamValue(setting, change.GetValue());
        // The capture comes before the change so that the envelope cannot take the value back in
        // between. Nothing here ends it.
        m_processor.GetMediaParams().ParamsBeginCapture(&index, 1);
        m_processor.GetMediaParams().ParamsChanged(&index, 1, &value);
        // Makes the new value count as unsaved state.
        m_state.SetDirty(true);
    }
}

void CSoftSynth::SendOutput(int output, float value) {
    // The index must be valid, because the setting is dereferenced before any check.
    const IMIDICCSetting& setting = *m_controller.GetMIDIOutputSettings().GetAt(output);
    if (!m_sink || !setting.IsEnabled()) return;

    // "Any channel" means nothing to a receiver, so it leaves on the first.
    const int channel = std::clamp(setting.GetChannel(), kFirstMIDIChannel, kLastMIDIChannel);
    CMfxEvent event{};
    // The reverse of the sum in DeliverPendingMessages, which puts the event on the host's looped
    // timeline: with m_start 0, m_processed 90000 and m_loopOffset 44100, it is stamped for sample
    // 45900.
    event.ticks = ToTicks(m_start + m_processed - m_loopOffset);
    event.channel = static_cast<BYTE>(channel - kFirstMIDIChannel);
    event.type = EMfxEventType::kControlChange;
    event.controller = ToMidiData(setting.GetNumber());
    event.value = ToControllerValue(setting, value);
    m_sink->OnEvent(this, &event);
}

}  // namespace QuarnExt::DXPlugin
