#pragma once

#include <atomic>
#include <deque>

#include "Quarn/Audio/Plugin/Settings/AudioPluginDefaultSettings.h"
#include "QuarnExt/DXPlugin/Base/Unknown.h"
#include "QuarnExt/DXPlugin/ParamEnvelope.h"

namespace QuarnExt::DXPlugin {

using Quarn::Audio::Plugin::IConstParamInfos;

/// What the media parameters need of the plug-in. [any thread]
class IMediaParamsClient {
public:
    virtual void OnParamChanged(int index) = 0;
    /// Gives the core the present values, unless the next block will.
    virtual void PushValuesToCore() = 0;

protected:
    ~IMediaParamsClient() = default;
};

/// The plug-in's parameters as the host automates them: the inputs, Bypass first, then the outputs. Changes that start
/// in the plug-in come through `IMediaParamsUICallback`, which passes them on to the host's callback. [any thread]
class CMediaParams final
    : public TComObject<CUnknown, IMediaParams, IMediaParamInfo, IMediaParamsSetUICallback, IMediaParamsUICallback> {
public:
    /// It is a member of `filter`, whose identity and reference count its interfaces share.
    CMediaParams(IUnknown& filter, IMediaParamsClient& client, const IConstParamInfos& inputs,
                 const IConstParamInfos& outputs, int sampleRate);

    /// One of its four interfaces, or null.
    IUnknown* FindInterface(REFIID iid) override;

    DWORD GetCount() const { return static_cast<DWORD>(m_envelopes.size()); }
    const CParamEnvelope& GetEnvelope(int index) const { return m_envelopes[index]; }
    void SetSampleRate(int rate) { m_sampleRate = rate; }

    /// Replaces `positions` with those in [from, to) at which any segment starts or ends, in ascending order.
    void GetChangePositions(std::int64_t from, std::int64_t to, std::vector<std::int64_t>& positions) const;
    /// Brings every parameter to this sample position.
    void MoveTo(std::int64_t position);

    STDMETHODIMP GetParam(DWORD index, MP_DATA* value) override;
    /// Clamps the value; NaN gives E_INVALIDARG.
    STDMETHODIMP SetParam(DWORD index, MP_DATA value) override;
    /// A value that is not finite gives E_INVALIDARG, and nothing is added.
    STDMETHODIMP AddEnvelope(DWORD index, DWORD count, MP_ENVELOPE_SEGMENT* segments) override;
    STDMETHODIMP FlushEnvelope(DWORD index, REFERENCE_TIME start, REFERENCE_TIME end) override;
    STDMETHODIMP SetTimeFormat(GUID format, MP_TIMEDATA data) override;

    STDMETHODIMP GetParamCount(DWORD* count) override;
    STDMETHODIMP GetParamInfo(DWORD index, MP_PARAMINFO* info) override;
    /// The label and the unit, each terminated, and a closing NUL, in task memory.
    STDMETHODIMP GetParamText(DWORD index, WCHAR** text) override;
    STDMETHODIMP GetNumTimeFormats(DWORD* count) override;
    STDMETHODIMP GetSupportedTimeFormat(DWORD index, GUID* format) override;
    STDMETHODIMP GetCurrentTimeFormat(GUID* format, MP_TIMEDATA* data) override;

    STDMETHODIMP SetUICallback(IMediaParamsUICallback* callback) override;

    STDMETHODIMP ParamsBeginCapture(const DWORD* indices, DWORD count) override;
    STDMETHODIMP ParamsChanged(const DWORD* indices, DWORD count, const MP_DATA* values) override;
    STDMETHODIMP ParamsEndCapture(const DWORD* indices, DWORD count) override;

private:
    bool IsIndexOrAll(DWORD index) const { return index == kAllParams || index < GetCount(); }
    template <class Action>
    void ForEachEnvelope(DWORD indexOrAll, Action action);
    HRESULT SetCaptured(const DWORD* indices, DWORD count, bool captured);

    IMediaParamsClient& m_client;
    std::deque<CParamEnvelope> m_envelopes;
    std::atomic<int> m_sampleRate;
    TSharedComPtr<IMediaParamsUICallback> m_hostCallback;
};

}  // namespace QuarnExt::DXPlugin
