#pragma once

#include "QuarnExt/DXPlugin/Base/Com.h"

#include <ocidl.h>

#include <functional>
#include <future>

#include "Quarn/Core/Ownership.h"
#include "QuarnExt/DXPlugin/Base/PersistStream.h"
#include "QuarnExt/DXPlugin/DXCustomData.h"
#include "QuarnExt/DXPlugin/DXPlugPins.h"
#include "QuarnExt/DXPlugin/DXPlugProcessor.h"
#include "QuarnExt/DXPlugin/SoftSynth.h"

namespace QuarnExt::DXPlugin {

/// One plug-in instance as a DirectShow audio filter, with all that a host asks of a plug-in: media parameters, MIDI,
/// a state to store, presets and a property page. Create it with `CreateDXPlug`.
///
/// The filter lock serialises blocks, state changes, MIDI and the stored state. It is never held while a sample is
/// fetched or delivered, which can wait for as long as the graph is paused.
class CDXPlug final
    : private Quarn::Core::THolder<CCritSec>,
      public TComObject<CBaseFilter, ISpecifyPropertyPages, CPersistStream, IStaticFilterPreset, IDXCustomData>,
      public CDXPlugProcessor {
public:
    CDXPlug(IUnknown* outer, CPluginParts parts, double refreshRate);
    ~CDXPlug() override;

    CDXPlugInputPin& GetInputPin() { return m_input; }
    CDXPlugOutputPin& GetOutputPin() { return m_output; }
    int GetPinCount() const override { return 2; }
    CBasePin* GetPin(int index) override;

    /// Processes a sample of the input pin and delivers it: the sample itself when the formats are equal and it may be
    /// written, else as many of the output pin's as it takes. Gives what the delivery gives. [streaming thread]
    HRESULT ProcessSample(IMediaSample& sample);
    /// Delivers the core's tail, then the end of the stream. [streaming thread]
    HRESULT FinishStream();

    STDMETHODIMP GetClassID(CLSID* classId) override { return CBaseFilter::GetClassID(classId); }
    STDMETHODIMP Stop() override;
    /// With nothing connected to the input pin, these two end the stream themselves.
    STDMETHODIMP Pause() override;
    STDMETHODIMP Run(REFERENCE_TIME start) override;

    STDMETHODIMP GetPages(CAUUID* pages) override;

    STDMETHODIMP GetStaticPresetCount(int* count) override;
    /// Cuts the name to the buffer and always terminates it.
    STDMETHODIMP GetStaticPresetName(int index, wchar_t* buffer, int size) override;
    /// One undo step.
    STDMETHODIMP SetStaticPreset(int index) override;

    STDMETHODIMP_(const Quarn::Audio::Plugin::IPluginGUIConnections*) GetGUIConnections() override {
        return &GetInternals().GetGUIConnections();
    }
    STDMETHODIMP_(Quarn::Audio::Plugin::IPluginGUI*) GetPluginGUI() override { return GetInternals().GetEditor(); }

private:
    class CBuffer;
    class CGuardedState;

    IUnknown* FindInterface(REFIID iid) override;
    const CFilterSetup* GetSetupData() const override;
    void SendMIDICCOutput(int output) override;
    /// Null out of range.
    const Quarn::Audio::Plugin::IPreset* FindPreset(int index);

    /// Under the filter lock, and on the thread of an editor that is open. Do not hold the lock already.
    void RunStateCall(const std::function<void()>& call);
    HRESULT WriteToStream(IStream& stream) override;
    /// A damaged chunk gives E_FAIL and changes nothing.
    HRESULT ReadFromStream(IStream& stream) override;
    int SizeMax() override;

    HRESULT ProcessIntoOwnSamples(const CBuffer& input);
    /// Hold the filter lock.
    void ProcessBlock(BYTE* input, BYTE* output, int frames);
    /// Waits for a sample of the output pin, then takes the lock. Anything but S_OK ends the stream's call.
    HRESULT TakeOutputBuffer(CBuffer& buffer, std::unique_lock<CCritSec>& lock);
    HRESULT DeliverTail();
    void Advance(int frames);

    /// Hold the filter lock for the first, and not for the second, which waits for the thread that the first started.
    void EndUnfedStream();
    void CancelUnfedStream();

    CDXPlugInputPin m_input{*this};
    CDXPlugOutputPin m_output{*this};
    CSoftSynth m_softSynth{*this, *this, *this};
    const bool m_isSoftSynth;
    std::int64_t m_position = 0;  // of the next input frame
    std::future<HRESULT> m_unfedStream;
};

/// A filter whose core is at the default sample rate with its default values; null without a core.
std::unique_ptr<CDXPlug> CreateDXPlug(IUnknown* outer, CPluginParts parts);

}  // namespace QuarnExt::DXPlugin
