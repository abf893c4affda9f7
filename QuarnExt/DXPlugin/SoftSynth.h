#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "Quarn/Audio/Plugin/Settings/MIDIController.h"
#include "QuarnExt/DXPlugin/Base/PersistStream.h"
#include "QuarnExt/DXPlugin/Instrument.h"

namespace QuarnExt::DXPlugin {

class CBaseFilter;
class CDXPlugProcessor;

/// The filter as an MFX soft synth, which is how it gets MIDI: control changes move parameters, and output parameters
/// leave as control changes. A parameter that a controller has moved ignores its envelope until the filter stops.
///
/// The host's calls take the filter lock; for the other operations, hold it.
class CSoftSynth final : public TComObject<CUnknown, IMfxSoftSynth, IMfxInputPort> {
public:
    /// The three are faces of the filter, of which this is a member, sharing its identity and reference count.
    CSoftSynth(CBaseFilter& filter, CDXPlugProcessor& processor, CPersistStream& state);

    /// One of its two interfaces, or null.
    IUnknown* FindInterface(REFIID iid) override;

    /// Applies the sequenced messages that fall into the next block, all at its start, and drops those that are late.
    void DeliverPendingMessages(int frames);
    /// Counts a processed block.
    void Advance(int frames) { m_processed += frames; }
    /// Tells the host the value of an output parameter, if its MIDI setting is enabled.
    void SendOutput(int output, float value);

    STDMETHODIMP Connect(IUnknown* context) override;
    STDMETHODIMP Disconnect() override { return Connect(nullptr); }
    STDMETHODIMP OnStart(LONG ticks) override;
    STDMETHODIMP OnLoop(LONG restartTicks, LONG stopTicks) override;
    STDMETHODIMP OnStop(LONG) override { return S_OK; }
    /// In both, what was read before a queue fails still counts.
    STDMETHODIMP OnEvents(LONG fromTicks, LONG throughTicks, int port, IMfxEventQueue* events) override;
    STDMETHODIMP OnInput(int port, IMfxDataQueue* messages) override;

    STDMETHODIMP GetBankSelectMethods(int** methods, int* count) override {
        return m_instrument.GetBankSelectMethods(methods, count);
    }
    STDMETHODIMP IsDrumPatch(int bank, int patch) override { return m_instrument.IsDrumPatch(bank, patch); }
    STDMETHODIMP IsValidPatch(int bank, int patch) override { return m_instrument.IsValidPatch(bank, patch); }
    STDMETHODIMP GetPatchNames(int bank, IMfxNameList** names) override {
        return m_instrument.GetPatchNames(bank, names);
    }
    STDMETHODIMP GetNoteNames(int bank, int patch, IMfxNameList** names) override {
        return m_instrument.GetNoteNames(bank, patch, names);
    }
    STDMETHODIMP GetControllerNames(IMfxNameList** names) override { return m_instrument.GetControllerNames(names); }
    STDMETHODIMP GetRPNNames(IMfxNameList** names) override { return m_instrument.GetRPNNames(names); }
    STDMETHODIMP GetNRPNNames(IMfxNameList** names) override { return m_instrument.GetNRPNNames(names); }

    STDMETHODIMP SetOutputSink(IMfxOutputSink* sink) override;
    /// S_FALSE without a sink.
    STDMETHODIMP GetOutputSink(IMfxOutputSink** sink) override;

private:
    /// Both give 0 when the host has no converter.
    std::int64_t ToSamples(LONG ticks) const;
    LONG ToTicks(std::int64_t samples) const;

    void ApplyMessages(std::span<const CMfxShortMessage> messages);
    void MoveParams(const Quarn::Audio::Plugin::IConstMIDICCMessage& change);

    CCritSec& m_lock;
    CDXPlugProcessor& m_processor;
    CPersistStream& m_state;
    Quarn::Audio::Plugin::IMIDIController& m_controller;
    CInstrument m_instrument;

    TComPtr<IMfxOutputSink> m_sink;
    TComPtr<IMfxTickConverter> m_tickConverter;
    TComPtr<IMfxTimeConverter> m_timeConverter;

    // In samples. The host's position is start + processed - loop offset.
    std::int64_t m_start = 0;
    std::int64_t m_processed = 0;
    std::int64_t m_loopOffset = 0;
    std::vector<CMfxShortMessage> m_pending;  // in order of arrival
};

}  // namespace QuarnExt::DXPlugin
