/*
 * Gives the host the plug-in's parameters, with one CParamEnvelope each that holds the value, the
 * description and the automation. The host sets values and adds or flushes segments by index;
 * MoveTo then takes all envelopes to a position and tells the client which parameters changed.
 * Changes from the plug-in's side enter through the ParamsBeginCapture, ParamsChanged and
 * ParamsEndCapture calls, which update the envelopes first and then pass the call to the host's
 * callback. The index is the position in m_envelopes, so the order set by the constructor must not
 * change.
 */
#include "QuarnExt/DXPlugin/MediaParams.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "Quarn/Core/Text.h"
#include "Quarn/System/FloatingPointGuard.h"

namespace QuarnExt::DXPlugin {

namespace {

using Quarn::Core::OrEmpty;
using Quarn::DataModel::Objects::EParamType;
using Quarn::DataModel::Objects::IConstParamInfo;

// The host reads and writes these structures as raw memory, so a change of packing has to stop the
// build.
static_assert(sizeof(MP_PARAMINFO) == 148 && sizeof(MP_ENVELOPE_SEGMENT) == 32);

MP_PARAMINFO Describe(const IConstParamInfo& param, const wchar_t* labelPrefix) {
    const EParamType type = param.GetType();
    MP_PARAMINFO info{};
    if (type == EParamType::Boolean || type == EParamType::Trigger) {
        info.mpType = MPT_BOOL;
        // A switch has no values between its two states, so it offers jumps and no curves.
        info.mopCaps = MP_CURVE_JUMP;
    } else {
        info.mpType = type == EParamType::Integer ? MPT_INT : MPT_FLOAT;
        info.mopCaps = MP_CURVE_JUMP | MP_CURVE_LINEAR | MP_CURVE_SQUARE | MP_CURVE_INVSQUARE;
    }
    info.mpdMinValue = param.GetMin();
    info.mpdMaxValue = param.GetMax();
    info.mpdNeutralValue = param.GetDefault();
    CopyText(ToWide(OrEmpty(param.GetUnit())), info.szUnitText, std::size(info.szUnitText));
    CopyText(labelPrefix + ToWide(OrEmpty(param.GetName())), info.szLabel, std::size(info.szLabel));
    return info;
}

// Looks at the values alone, not at the segment's times or curve.
bool IsFinite(const MP_ENVELOPE_SEGMENT& segment) {
    return std::isfinite(segment.valStart) && std::isfinite(segment.valEnd);
}

}  // namespace

CMediaParams::CMediaParams(IUnknown& filter, IMediaParamsClient& client, const IConstParamInfos& inputs,
                           const IConstParamInfos& outputs, int sampleRate)
    : TComObject(&filter), m_client(client), m_sampleRate(sampleRate) {
    // Inputs come before outputs; the property page relies on this when it works out an output's
    // index. The prefix tells the outputs apart in the host's list.
    for (int i = 0; i < inputs.GetCount(); ++i) m_envelopes.emplace_back(Describe(*inputs.GetAt(i), L""));
    for (int i = 0; i < outputs.GetCount(); ++i) m_envelopes.emplace_back(Describe(*outputs.GetAt(i), L"OUT:"));
}

IUnknown* CMediaParams::FindInterface(REFIID iid) {
    // A second identifier for the same interface.
    if (iid == kMediaParamInfoAlias) return static_cast<IMediaParamInfo*>(this);
    return FindAmong<IMediaParams, IMediaParamInfo, IMediaParamsSetUICallback, IMediaParamsUICallback>(this, iid);
}

void CMediaParams::GetChangePositions(std::int64_t from, std::int64_t to, std::vector<std::int64_t>& positions) const {
    positions.clear();
    for (const CParamEnvelope& envelope : m_envelopes) envelope.CollectChanges(from, to, m_sampleRate, positions);
    // Each envelope appends its own positions, so the whole is in order only after the sort.
    // Duplicates stay: two envelopes that change at the same position may both list it.
    std::ranges::sort(positions);
}

void CMediaParams::MoveTo(std::int64_t position) {
    for (DWORD index = 0; index < GetCount(); ++index) {
        // The client hears just of the parameters for which the envelope reports a change.
        if (m_envelopes[index].MoveTo(position, m_sampleRate)) m_client.OnParamChanged(index);
    }
}

STDMETHODIMP CMediaParams::GetParam(DWORD index, MP_DATA* value) {
    const Quarn::System::CFloatingPointGuard floatingPoint;
    return index < GetCount() ? Answer(value, m_envelopes[index].GetValue()) : E_INVALIDARG;
}

STDMETHODIMP CMediaParams::SetParam(DWORD index, MP_DATA value) {
    const Quarn::System::CFloatingPointGuard floatingPoint;
    // NaN cannot be clamped to a range, so it is refused; an infinite value passes on to Override.
    if (index >= GetCount() || std::isnan(value)) return E_INVALIDARG;
    if (m_envelopes[index].Override(value)) m_client.OnParamChanged(index);
    return S_OK;
}

template <class Action>
void CMediaParams::ForEachEnvelope(DWORD indexOrAll, Action action) {
    // The index is not checked here, so callers test it with IsIndexOrAll first.
    if (indexOrAll != kAllParams) return action(m_envelopes[indexOrAll]);
    for (CParamEnvelope& envelope : m_envelopes) action(envelope);
}

STDMETHODIMP CMediaParams::AddEnvelope(DWORD index, DWORD count, MP_ENVELOPE_SEGMENT* segments) try {
    const Quarn::System::CFloatingPointGuard floatingPoint;
    if (!IsIndexOrAll(index)) return E_INVALIDARG;
    if (count == 0) return S_OK;
    // Keeps the byte count within 32 bits. A segment has 32 bytes, so 134,217,728 of them would
    // make 2^32 bytes, which wraps to 0 there.
    if (count > MAXDWORD / sizeof *segments || IsBadReadPtr(segments, count * sizeof *segments)) return E_POINTER;

    const std::span added(segments, count);
    // All segments are checked before the first is added, so a bad one in the middle leaves the
    // envelopes as they were.
    if (!std::ranges::all_of(added, IsFinite)) return E_INVALIDARG;
    ForEachEnvelope(index, [&](CParamEnvelope& envelope) { envelope.AddSegments(added, m_sampleRate); });
    return S_OK;
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}

STDMETHODIMP CMediaParams::FlushEnvelope(DWORD index, REFERENCE_TIME start, REFERENCE_TIME end) {
    const Quarn::System::CFloatingPointGuard floatingPoint;
    // An empty range, with equal start and end, is accepted.
    if (!IsIndexOrAll(index) || end < start) return E_INVALIDARG;
    ForEachEnvelope(index, [&](CParamEnvelope& envelope) { envelope.Flush(start, end); });
    return S_OK;
}

STDMETHODIMP CMediaParams::SetTimeFormat(GUID format, MP_TIMEDATA) {
    const Quarn::System::CFloatingPointGuard floatingPoint;
    return format == kReferenceTimeFormat ? S_OK : E_INVALIDARG;
}

STDMETHODIMP CMediaParams::GetParamCount(DWORD* count) { return Answer(count, GetCount()); }

STDMETHODIMP CMediaParams::GetParamInfo(DWORD index, MP_PARAMINFO* info) {
    const Quarn::System::CFloatingPointGuard floatingPoint;
    if (index >= GetCount()) return E_INVALIDARG;
    return IsBadWritePtr(info, sizeof *info) ? E_POINTER : Answer(info, m_envelopes[index].GetInfo());
}

STDMETHODIMP CMediaParams::GetParamText(DWORD index, WCHAR** text) {
    const Quarn::System::CFloatingPointGuard floatingPoint;
    if (index >= GetCount()) return E_INVALIDARG;
    if (!text) return E_POINTER;

    const MP_PARAMINFO& info = m_envelopes[index].GetInfo();
    // The label "Gain" with the unit "dB" gives 8 characters with their two terminators; the
    // closing one makes 9. The caller frees the memory, and finds null if there was none to be
    // had.
    const std::wstring texts = std::wstring(info.szLabel) + L'\0' + info.szUnitText + L'\0';
    *text = AllocateTaskMemory<wchar_t>(texts.size() + 1).release();
    if (!*text) return E_OUTOFMEMORY;
    CopyText(texts, *text, texts.size() + 1);
    return S_OK;
}

STDMETHODIMP CMediaParams::GetNumTimeFormats(DWORD* count) { return Answer(count, 1); }

STDMETHODIMP CMediaParams::GetSupportedTimeFormat(DWORD index, GUID* format) {
    return index == 0 ? Answer(format, kReferenceTimeFormat) : E_INVALIDARG;
}

STDMETHODIMP CMediaParams::GetCurrentTimeFormat(GUID* format, MP_TIMEDATA* data) {
    // The time data is optional and always 0; a caller may pass null for it.
    if (data) *data = 0;
    return Answer(format, kReferenceTimeFormat);
}

STDMETHODIMP CMediaParams::SetUICallback(IMediaParamsUICallback* callback) {
    const Quarn::System::CFloatingPointGuard floatingPoint;
    m_hostCallback.Store(callback);
    return S_OK;
}

HRESULT CMediaParams::SetCaptured(const DWORD* indices, DWORD count, bool captured) {
    if (count > 0 && !indices) return E_POINTER;
    HRESULT result = S_OK;
    for (const DWORD index : std::span(indices, count)) {
        // A bad index does not stop the loop: the good ones are still changed, but the result is
        // E_FAIL and the host is not called.
        if (index < GetCount()) {
            m_envelopes[index].SetCaptured(captured);
        } else {
            result = E_FAIL;
        }
    }

    // The local holds the callback for the length of the call, even if SetUICallback replaces it
    // meanwhile.
    const auto host = m_hostCallback.Load();
    if (FAILED(result) || !host) return result;
    return captured ? host->ParamsBeginCapture(indices, count) : host->ParamsEndCapture(indices, count);
}

STDMETHODIMP CMediaParams::ParamsBeginCapture(const DWORD* indices, DWORD count) {
    const Quarn::System::CFloatingPointGuard floatingPoint;
    return SetCaptured(indices, count, true);
}

STDMETHODIMP CMediaParams::ParamsEndCapture(const DWORD* indices, DWORD count) {
    const Quarn::System::CFloatingPointGuard floatingPoint;
    return SetCaptured(indices, count, false);
}

STDMETHODIMP CMediaParams::ParamsChanged(const DWORD* indices, DWORD count, const MP_DATA* values) {
    const Quarn::System::CFloatingPointGuard floatingPoint;
    if (count > 0 && (!indices || !values)) return E_POINTER;
    for (DWORD i = 0; i < count; ++i) {
        // The first bad index or NaN ends the call. Values before it stay set, but neither the
        // push to the core nor the host's callback follows.
        if (const HRESULT result = SetParam(indices[i], values[i]); FAILED(result)) return result;
    }
    // Once, after the loop, so that the core gets the values of one call together.
    m_client.PushValuesToCore();

    const auto host = m_hostCallback.Load();
    // The host receives the values as they were passed in, not as SetParam clamped them. Without a
    // callback the change still counts as done.
    return host ? host->ParamsChanged(indices, count, values) : S_OK;
}

}  // namespace QuarnExt::DXPlugin
