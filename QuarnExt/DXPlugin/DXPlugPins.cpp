/*
 * Negotiates media types for the filter's two pins and relays the stream through them. The
 * accepted formats live in the filter: both pins use its checks and then store the type there, so
 * a change on one side is judged against the other. The input pin has to be connected first,
 * because the output pin takes its types and buffer sizes from it. Samples and the end of the
 * stream go to the filter, while flushes and segments go downstream before the input pin's base
 * class handles them.
 */
#include "QuarnExt/DXPlugin/DXPlugPins.h"

#include <algorithm>

#include "Quarn/Core/Numeric.h"
#include "Quarn/System/FloatingPointGuard.h"
#include "QuarnExt/DXPlugin/ClassIds.h"
#include "QuarnExt/DXPlugin/DXPlug.h"

namespace QuarnExt::DXPlugin {

CDXPlugInputPin::CDXPlugInputPin(CDXPlug& filter) : CBaseInputPin(filter, kInputPinName), m_plug(filter) {}

HRESULT CDXPlugInputPin::CheckMediaType(const AM_MEDIA_TYPE& type) {
    const CBasePin& output = m_plug.GetOutputPin();
    return output.IsConnected() ? m_plug.CheckTypes(type, output.GetCurrentMediaType()) : m_plug.CheckType(type);
}

HRESULT CDXPlugInputPin::SetMediaType(const AM_MEDIA_TYPE& type) {
    const HRESULT result = CBaseInputPin::SetMediaType(type);
    return FAILED(result) ? result : m_plug.SetInputType(type);
}

// `CheckMediaType` also looks at the output pin's type once that pin is connected. If the pair no
// longer fits, the graph is asked to connect the output pin anew, which only works inside a graph.
HRESULT CDXPlugInputPin::CompleteConnect(IPin&) {
    if (SUCCEEDED(CheckMediaType(GetCurrentMediaType()))) return S_OK;
    return m_plug.GetGraph() ? m_plug.GetGraph()->Reconnect(&m_plug.GetOutputPin()) : VFW_E_NOT_IN_GRAPH;
}

// Must run before the sample is processed, whose bytes are already in the new format.
// `GetMediaType` gives S_FALSE for an unchanged type, so only S_OK counts as a change.
HRESULT CDXPlugInputPin::FollowSampleType(IMediaSample& sample) {
    AM_MEDIA_TYPE* attached = nullptr;
    if (sample.GetMediaType(&attached) != S_OK || !attached) return S_OK;

    const CTaskMediaType type(attached);
    // Covers check and change together, and is released before `ProcessSample`, which may wait for
    // buffers.
    const std::scoped_lock lock(m_plug.GetLock());
    const HRESULT result = CheckMediaType(*type);
    return FAILED(result) ? result : SetMediaType(*type);
}

// The scratch buffers may grow during a block, and no C++ exception may leave a COM method, so a
// failed allocation becomes an HRESULT.
STDMETHODIMP CDXPlugInputPin::Receive(IMediaSample* sample) try {
    const Quarn::System::CFloatingPointGuard floatingPoint;
    if (!sample) return E_POINTER;
    const HRESULT result = FollowSampleType(*sample);
    return FAILED(result) ? result : m_plug.ProcessSample(*sample);
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}

STDMETHODIMP CDXPlugInputPin::EndOfStream() try {
    const Quarn::System::CFloatingPointGuard floatingPoint;
    return m_plug.FinishStream();
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}

STDMETHODIMP CDXPlugInputPin::BeginFlush() {
    const Quarn::System::CFloatingPointGuard floatingPoint;
    CBaseOutputPin& output = m_plug.GetOutputPin();
    // An unconnected output counts as success. If the downstream call fails, the base class is not
    // called.
    const HRESULT result = output.IsConnected() ? output.DeliverBeginFlush() : S_OK;
    return FAILED(result) ? result : CBaseInputPin::BeginFlush();
}

STDMETHODIMP CDXPlugInputPin::EndFlush() {
    const Quarn::System::CFloatingPointGuard floatingPoint;
    CBaseOutputPin& output = m_plug.GetOutputPin();
    const HRESULT result = output.IsConnected() ? output.DeliverEndFlush() : S_OK;
    return FAILED(result) ? result : CBaseInputPin::EndFlush();
}

STDMETHODIMP CDXPlugInputPin::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) {
    const Quarn::System::CFloatingPointGuard floatingPoint;
    CBaseOutputPin& output = m_plug.GetOutputPin();
    const HRESULT result = output.IsConnected() ? output.DeliverNewSegment(start, stop, rate) : S_OK;
    return FAILED(result) ? result : CBaseInputPin::NewSegment(start, stop, rate);
}

CDXPlugOutputPin::CDXPlugOutputPin(CDXPlug& filter) : CBaseOutputPin(filter, kOutputPinName), m_plug(filter) {}

IUnknown* CDXPlugOutputPin::FindInterface(REFIID iid) {
    IUnknown* face = m_position.FindInterface(iid, *this, m_plug.GetInputPin());
    return face ? face : CBaseOutputPin::FindInterface(iid);
}

// An unsupported type is refused as such even without an input; only an acceptable one gets as far
// as VFW_E_NOT_CONNECTED.
HRESULT CDXPlugOutputPin::CheckMediaType(const AM_MEDIA_TYPE& type) {
    if (const HRESULT result = m_plug.CheckType(type); FAILED(result)) return result;
    const CBasePin& input = m_plug.GetInputPin();
    return input.IsConnected() ? m_plug.CheckTypes(input.GetCurrentMediaType(), type) : VFW_E_NOT_CONNECTED;
}

HRESULT CDXPlugOutputPin::SetMediaType(const AM_MEDIA_TYPE& type) {
    if (!m_plug.GetInputPin().IsConnected()) return VFW_E_NOT_CONNECTED;
    const HRESULT result = CBaseOutputPin::SetMediaType(type);
    return FAILED(result) ? result : m_plug.SetOutputType(type);
}

HRESULT CDXPlugOutputPin::GetMediaType(int position, CMediaType& type) {
    const CBasePin& input = m_plug.GetInputPin();
    // This is a success code, so callers must compare with S_OK, as `Connect` does, before they
    // use `type`.
    if (!input.IsConnected() || position > 0) return VFW_S_NO_MORE_ITEMS;
    if (position < 0) return E_INVALIDARG;

    if (const HRESULT result = type.Assign(input.GetCurrentMediaType()); FAILED(result)) return result;
    WAVEFORMATEX* format = GetWaveFormat(type);
    if (!format) return E_FAIL;
    m_plug.SuggestOutputFormat(*format);
    return S_OK;
}

STDMETHODIMP CDXPlugOutputPin::Connect(IPin* receiver, const AM_MEDIA_TYPE* type) {
    const Quarn::System::CFloatingPointGuard floatingPoint;
    const std::scoped_lock lock(m_plug.GetLock());
    CMediaType preferred;
    // A complete type leaves no choice and goes straight to the second call. If the preferred type
    // fails, that call starts over with what the caller asked for.
    const bool mayChoose =
        GetMediaType(0, preferred) == S_OK && (!type || (IsPartial(*type) && MatchesPartial(preferred, *type)));
    if (mayChoose && SUCCEEDED(CBaseOutputPin::Connect(receiver, &preferred))) return S_OK;
    return CBaseOutputPin::Connect(receiver, type);
}

STDMETHODIMP CDXPlugOutputPin::EnumMediaTypes(IEnumMediaTypes** types) {
    const auto upstream = m_plug.GetInputPin().GetPeer();
    return upstream ? upstream->EnumMediaTypes(types) : VFW_E_NOT_CONNECTED;
}

HRESULT CDXPlugOutputPin::DecideBufferSize(IMemAllocator& allocator, ALLOCATOR_PROPERTIES& request) {
    const auto upstream = m_plug.GetInputPin().GetCurrentAllocator();
    if (!upstream) return VFW_E_NO_ALLOCATOR;
    if (const HRESULT result = upstream->GetProperties(&request); FAILED(result)) return result;

    // From 16-bit to 32-bit stereo this is 8 / 4 = 2, so 4096 bytes become 8192. A narrower output
    // gives 4 / 8 = 0, which is raised to 1.
    const int growth = std::max(1, m_plug.GetOutputFormat().nBlockAlign / m_plug.GetInputFormat().nBlockAlign);
    // Multiplied as double, so that a huge size saturates instead of overflowing an integer.
    request.cbBuffer = Quarn::Core::SaturateToInt(static_cast<double>(request.cbBuffer) * growth);

    ALLOCATOR_PROPERTIES granted{};
    const HRESULT result = allocator.SetProperties(&request, &granted);
    // The allocator may grant other values than those asked for, so the caller gets the real ones.
    if (SUCCEEDED(result)) request = granted;
    return result;
}

}  // namespace QuarnExt::DXPlugin
