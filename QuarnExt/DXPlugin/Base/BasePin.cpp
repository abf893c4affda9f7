/*
 * Takes a connection from the choice of a media type to the delivery of samples. The output side
 * leads: it finds a type that both ends accept, has the peer receive the connection, then settles
 * an allocator, and the input side answers these calls. A failure after the type check ends in the
 * virtual `BreakConnect`, which clears whatever was stored so far. Connecting needs a stopped
 * filter and holds its lock; delivery instead works on counted copies of the stored pointers and
 * takes no lock here.
 */
#include "QuarnExt/DXPlugin/Base/BasePin.h"

#include <iterator>

#include "Quarn/System/FloatingPointGuard.h"
#include "QuarnExt/DXPlugin/Base/Enumerators.h"

namespace QuarnExt::DXPlugin {

namespace {

// Callers pass the pointer as a temporary, which holds its reference until the call returns. A
// disconnection meanwhile cannot destroy the target in mid-call.
template <class Face, class Call>
HRESULT CallIfConnected(const TComPtr<Face>& target, Call call) {
    return target ? call(*target.Get()) : VFW_E_NOT_CONNECTED;
}

}  // namespace

CBasePin::CBasePin(CBaseFilter& filter, std::wstring_view name, PIN_DIRECTION direction)
    : m_filter(filter), m_name(name), m_direction(direction) {}

IUnknown* CBasePin::FindInterface(REFIID iid) {
    IUnknown* face = FindAmong<IPin, IQualityControl>(this, iid);
    return face ? face : CUnknown::FindInterface(iid);
}

// Proposes no types by default. The code returned is a success code, so a caller must compare with
// S_OK rather than test for failure.
HRESULT CBasePin::GetMediaType(int, CMediaType&) { return VFW_S_NO_MORE_ITEMS; }

HRESULT CBasePin::SetMediaType(const AM_MEDIA_TYPE& type) { return m_type.Assign(type); }

// Call it with the filter lock held, so that neither the state nor the connection changes between
// this check and the attempt that follows.
HRESULT CBasePin::CheckConnect(IPin* peer) const {
    if (!peer) return E_POINTER;
    if (IsConnected()) return VFW_E_ALREADY_CONNECTED;
    if (m_filter.GetFilterState() != State_Stopped) return VFW_E_NOT_STOPPED;

    PIN_DIRECTION direction;
    if (const HRESULT result = peer->QueryDirection(&direction); FAILED(result)) return result;
    // An output can join only an input, so equal directions are refused.
    return direction == m_direction ? VFW_E_INVALID_DIRECTION : S_OK;
}

// Expects `CheckConnect` to have passed. On failure the pin is unconnected again, which lets a
// caller try one type after another.
HRESULT CBasePin::AttemptConnection(IPin& peer, const AM_MEDIA_TYPE& type) {
    HRESULT result = CheckMediaType(type);
    // A success code other than S_OK, such as S_FALSE, also means no. It becomes an error here, or
    // callers testing with SUCCEEDED would take the pin for connected.
    if (result != S_OK) return FAILED(result) ? result : VFW_E_TYPE_NOT_ACCEPTED;

    // The peer may ask about the connection while it is being completed.
    m_peer.Store(&peer);
    result = SetMediaType(type);
    if (SUCCEEDED(result)) result = CompleteConnect(peer);
    // The call is virtual, so a derived pin also drops the transport or allocator that it had
    // stored by then.
    if (FAILED(result)) BreakConnect();
    return result;
}

// Must bear a connection that is only half made, since a failed attempt ends here too. Overrides
// release their own pointers and then call this one.
void CBasePin::BreakConnect() {
    m_peer.Store(nullptr);
    m_type.Clear();
}

STDMETHODIMP CBasePin::Disconnect() {
    const Quarn::System::CFloatingPointGuard floatingPoint;
    const std::scoped_lock lock(m_filter.GetLock());
    if (m_filter.GetFilterState() != State_Stopped) return VFW_E_NOT_STOPPED;
    // Nothing to undo is a success, but S_FALSE lets the caller tell the difference.
    if (!IsConnected()) return S_FALSE;
    BreakConnect();
    return S_OK;
}

STDMETHODIMP CBasePin::ConnectedTo(IPin** peer) {
    if (!peer) return E_POINTER;
    *peer = GetPeer().Detach();
    // The reference has passed to the caller, who must release it; an unconnected pin hands out
    // null with the error.
    return *peer ? S_OK : VFW_E_NOT_CONNECTED;
}

STDMETHODIMP CBasePin::ConnectionMediaType(AM_MEDIA_TYPE* type) {
    if (!type) return E_POINTER;
    *type = {};
    // The caller's type is emptied beforehand, so it holds no stray pointers if the pin turns out
    // to be unconnected.
    const std::scoped_lock lock(m_filter.GetLock());
    return IsConnected() ? CopyMediaType(m_type, *type) : VFW_E_NOT_CONNECTED;
}

STDMETHODIMP CBasePin::QueryPinInfo(PIN_INFO* info) {
    if (!info) return E_POINTER;
    info->dir = m_direction;
    CopyText(m_name, info->achName, std::size(info->achName));
    return Answer(&info->pFilter, TComPtr<IBaseFilter>(&m_filter));
}

STDMETHODIMP CBasePin::QueryDirection(PIN_DIRECTION* direction) { return Answer(direction, m_direction); }

STDMETHODIMP CBasePin::QueryId(LPWSTR* id) {
    if (!id) return E_POINTER;
    *id = AllocateTaskMemory<wchar_t>(m_name.size() + 1).release();
    // The text lives in task memory, with one more character for the terminator, and belongs to
    // the caller, who frees it with `CoTaskMemFree`.
    if (!*id) return E_OUTOFMEMORY;
    CopyText(m_name, *id, m_name.size() + 1);
    return S_OK;
}

STDMETHODIMP CBasePin::QueryAccept(const AM_MEDIA_TYPE* type) {
    const Quarn::System::CFloatingPointGuard floatingPoint;
    if (!type) return E_POINTER;
    const std::scoped_lock lock(m_filter.GetLock());
    // Errors from the check are reported as S_FALSE as well: the question is only whether the type
    // is acceptable.
    return CheckMediaType(*type) == S_OK ? S_OK : S_FALSE;
}

STDMETHODIMP CBasePin::EnumMediaTypes(IEnumMediaTypes** types) { return CEnumMediaTypes::Create(*this, 0, types); }

STDMETHODIMP CBasePin::QueryInternalConnections(IPin**, ULONG*) { return E_NOTIMPL; }

// From here to `NewSegment` stand the calls that make sense for one direction only. The input and
// output pins override those that belong to them, so a call to the wrong kind of pin gets
// E_UNEXPECTED.
STDMETHODIMP CBasePin::Connect(IPin*, const AM_MEDIA_TYPE*) { return E_UNEXPECTED; }

STDMETHODIMP CBasePin::ReceiveConnection(IPin*, const AM_MEDIA_TYPE*) { return E_UNEXPECTED; }

STDMETHODIMP CBasePin::EndOfStream() { return E_UNEXPECTED; }

STDMETHODIMP CBasePin::BeginFlush() { return E_UNEXPECTED; }

STDMETHODIMP CBasePin::EndFlush() { return E_UNEXPECTED; }

STDMETHODIMP CBasePin::NewSegment(REFERENCE_TIME, REFERENCE_TIME, double) { return E_UNEXPECTED; }

STDMETHODIMP CBasePin::Notify(IBaseFilter*, Quality) { return E_NOTIMPL; }

STDMETHODIMP CBasePin::SetSink(IQualityControl*) { return S_OK; }

CBaseInputPin::CBaseInputPin(CBaseFilter& filter, std::wstring_view name) : TComObject(filter, name, PINDIR_INPUT) {}

IUnknown* CBaseInputPin::FindInterface(REFIID iid) {
    IUnknown* face = FindAmong<IMemInputPin>(this, iid);
    return face ? face : CBasePin::FindInterface(iid);
}

STDMETHODIMP CBaseInputPin::ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* type) {
    const Quarn::System::CFloatingPointGuard floatingPoint;
    if (!type) return E_POINTER;
    const std::scoped_lock lock(GetFilter().GetLock());
    const HRESULT result = CheckConnect(connector);
    // The attempt runs only once the checks have passed, which is also what makes it valid to
    // dereference the connector.
    return FAILED(result) ? result : AttemptConnection(*connector, *type);
}

void CBaseInputPin::BreakConnect() {
    m_allocator.Store(nullptr);
    CBasePin::BreakConnect();
}

// S_OK lets a sample through; S_FALSE refuses it without an error during a flush. Stopped is
// tested first and so wins over a flush.
HRESULT CBaseInputPin::CheckStreaming() const {
    if (GetFilter().GetFilterState() == State_Stopped) return VFW_E_WRONG_STATE;
    return m_flushing ? S_FALSE : S_OK;
}

HRESULT CBaseInputPin::Inactive() {
    // A flush still open when the filter stops must not make the pin refuse samples after the next
    // start.
    m_flushing = false;
    return S_OK;
}

STDMETHODIMP CBaseInputPin::EndOfStream() { return S_OK; }

STDMETHODIMP CBaseInputPin::BeginFlush() {
    m_flushing = true;
    return S_OK;
}

STDMETHODIMP CBaseInputPin::EndFlush() {
    m_flushing = false;
    return S_OK;
}

STDMETHODIMP CBaseInputPin::NewSegment(REFERENCE_TIME, REFERENCE_TIME, double) { return S_OK; }

// Creates the standard allocator on the first request and keeps it, so later requests during the
// same connection get the same one. The caller receives a reference of its own.
STDMETHODIMP CBaseInputPin::GetAllocator(IMemAllocator** allocator) {
    if (!allocator) return E_POINTER;
    const std::scoped_lock lock(GetFilter().GetLock());
    TComPtr<IMemAllocator> offered = m_allocator.Load();
    const HRESULT result = offered ? S_OK : CreateInstance(CLSID_MemoryAllocator, offered);
    m_allocator.Store(offered);
    *allocator = offered.Detach();
    return result;
}

STDMETHODIMP CBaseInputPin::NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) {
    const Quarn::System::CFloatingPointGuard floatingPoint;
    if (!allocator) return E_POINTER;
    const std::scoped_lock lock(GetFilter().GetLock());
    // The output pin has the last word: its choice replaces any allocator offered by
    // `GetAllocator`.
    m_allocator.Store(allocator);
    m_readOnly = readOnly;
    return S_OK;
}

STDMETHODIMP CBaseInputPin::GetAllocatorRequirements(ALLOCATOR_PROPERTIES*) { return E_NOTIMPL; }

// Stops at the first result other than S_OK, S_FALSE included, and leaves in `processed` the
// number of samples accepted before it. If the third of five is refused, that is 2. A count of 0
// gives S_OK.
STDMETHODIMP CBaseInputPin::ReceiveMultiple(IMediaSample** samples, LONG count, LONG* processed) {
    const Quarn::System::CFloatingPointGuard floatingPoint;
    if (!samples || !processed) return E_POINTER;
    for (*processed = 0; *processed < count; ++*processed) {
        if (const HRESULT result = Receive(samples[*processed]); result != S_OK) return result;
    }
    return S_OK;
}

// S_OK means that `Receive` may block, the cautious answer for a caller deciding whether it needs
// a thread of its own.
STDMETHODIMP CBaseInputPin::ReceiveCanBlock() { return S_OK; }

CBaseOutputPin::CBaseOutputPin(CBaseFilter& filter, std::wstring_view name) : CBasePin(filter, name, PINDIR_OUTPUT) {}

STDMETHODIMP CBaseOutputPin::Connect(IPin* receiver, const AM_MEDIA_TYPE* type) {
    const Quarn::System::CFloatingPointGuard floatingPoint;
    const std::scoped_lock lock(GetFilter().GetLock());
    if (const HRESULT result = CheckConnect(receiver); FAILED(result)) return result;
    // A complete type leaves nothing to negotiate, so it gets one attempt and no fallback to the
    // proposals.
    if (type && !IsPartial(*type)) return AttemptConnection(*receiver, *type);

    const AM_MEDIA_TYPE partial = type ? *type : AM_MEDIA_TYPE{};
    // The receiver's preferences come first; this pin's own types are tried only if none of those
    // leads to a connection.
    const HRESULT result = TryProposals(*receiver, *receiver, partial);
    return SUCCEEDED(result) ? result : TryProposals(*this, *receiver, partial);
}

HRESULT CBaseOutputPin::TryProposals(IPin& proposer, IPin& receiver, const AM_MEDIA_TYPE& partial) {
    TComPtr<IEnumMediaTypes> proposals;
    if (const HRESULT result = proposer.EnumMediaTypes(proposals.GetAddressOf()); FAILED(result)) return result;

    // Each type returned is a task memory allocation, so it goes straight into an owner that frees
    // it on every path, the early return included.
    for (AM_MEDIA_TYPE* next; proposals->Next(1, &next, nullptr) == S_OK;) {
        const CTaskMediaType type(next);
        // A failed attempt has already cleaned up after itself, so the next proposal starts from
        // an unconnected pin.
        if (MatchesPartial(*type, partial) && SUCCEEDED(AttemptConnection(receiver, *type))) return S_OK;
    }
    return VFW_E_NO_ACCEPTABLE_TYPES;
}

// Stores the transport, connects the peer, then settles the allocator, which needs a peer that
// already knows the connection. What is stored here is cleared by `AttemptConnection` if a step
// fails.
HRESULT CBaseOutputPin::CompleteConnect(IPin& peer) {
    const auto transport = Query<IMemInputPin>(&peer);
    if (!transport) return VFW_E_NO_TRANSPORT;
    m_transport.Store(transport);

    HRESULT result = peer.ReceiveConnection(this, &GetCurrentMediaType());
    if (FAILED(result)) return result;
    result = DecideAllocator(*transport.Get());
    // The peer has accepted by now and would go on believing itself connected; this side's own
    // cleanup does not reach it.
    if (FAILED(result)) peer.Disconnect();
    return result;
}

// Prefers the allocator that the peer offers. If there is none, or the two ends cannot agree on
// it, a standard one gets the same trial.
HRESULT CBaseOutputPin::DecideAllocator(IMemInputPin& transport) {
    TComPtr<IMemAllocator> allocator;
    if (SUCCEEDED(transport.GetAllocator(allocator.GetAddressOf())) && allocator &&
        SUCCEEDED(TryAllocator(transport, allocator))) {
        return S_OK;
    }
    const HRESULT result = CreateInstance(CLSID_MemoryAllocator, allocator);
    return FAILED(result) ? result : TryAllocator(transport, allocator);
}

HRESULT CBaseOutputPin::TryAllocator(IMemInputPin& transport, TComPtr<IMemAllocator> allocator) {
    ALLOCATOR_PROPERTIES request{};
    // A peer need not state requirements; the input pin here answers E_NOTIMPL. Clearing again
    // discards whatever a failed call may have written.
    if (FAILED(transport.GetAllocatorRequirements(&request))) request = {};
    // An alignment of 0 is meaningless to an allocator, and 1 asks for nothing special.
    if (request.cbAlign == 0) request.cbAlign = 1;

    HRESULT result = DecideBufferSize(*allocator.Get(), request);
    if (SUCCEEDED(result)) result = transport.NotifyAllocator(allocator.Get(), FALSE);
    // Kept only after the peer has been told, so that both ends use the same allocator.
    if (SUCCEEDED(result)) m_allocator.Store(std::move(allocator));
    return result;
}

void CBaseOutputPin::BreakConnect() {
    m_allocator.Store(nullptr);
    m_transport.Store(nullptr);
    CBasePin::BreakConnect();
}

// Without an allocator there is nothing to commit, and success lets the filter start with this pin
// unconnected.
HRESULT CBaseOutputPin::Active() {
    const auto allocator = m_allocator.Load();
    return allocator ? allocator->Commit() : S_OK;
}

HRESULT CBaseOutputPin::Inactive() {
    const auto allocator = m_allocator.Load();
    // Decommitting also wakes a thread that waits in `GetBuffer` for a free sample; its call then
    // fails, and streaming can end.
    return allocator ? allocator->Decommit() : S_OK;
}

// May wait until a buffer is free, so do not call it with the filter lock held: `Stop` needs that
// lock to reach the decommit that ends the wait.
HRESULT CBaseOutputPin::GetDeliveryBuffer(TComPtr<IMediaSample>& sample) {
    return CallIfConnected(m_allocator.Load(), [&](IMemAllocator& allocator) {
        return allocator.GetBuffer(sample.ReleaseAndGetAddressOf(), nullptr, nullptr, 0);
    });
}

HRESULT CBaseOutputPin::Deliver(IMediaSample& sample) {
    return CallIfConnected(m_transport.Load(), [&](IMemInputPin& transport) { return transport.Receive(&sample); });
}

HRESULT CBaseOutputPin::DeliverEndOfStream() {
    return CallIfConnected(GetPeer(), [](IPin& peer) { return peer.EndOfStream(); });
}

HRESULT CBaseOutputPin::DeliverBeginFlush() {
    return CallIfConnected(GetPeer(), [](IPin& peer) { return peer.BeginFlush(); });
}

HRESULT CBaseOutputPin::DeliverEndFlush() {
    return CallIfConnected(GetPeer(), [](IPin& peer) { return peer.EndFlush(); });
}

HRESULT CBaseOutputPin::DeliverNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) {
    return CallIfConnected(GetPeer(), [&](IPin& peer) { return peer.NewSegment(start, stop, rate); });
}

// Creates the seeking helper when one of its two interfaces is first asked for. It passes requests
// that arrive at the output on through the input pin to whatever is connected upstream.
IUnknown* CPositionPassThrough::FindInterface(REFIID iid, CBaseOutputPin& output, CBaseInputPin& input) {
    if (iid != __uuidof(IMediaSeeking) && iid != IID_IMediaPosition) return nullptr;

    // Keeps two threads asking at once from creating two helpers.
    const std::scoped_lock lock(output.GetFilter().GetLock());
    if (!m_inner) {
        TComPtr<IUnknown> inner;
        // The owner of the output pin is passed as the outer object, so the helper's interfaces
        // share the pin's identity and lifetime.
        CreateInstance(CLSID_SeekingPassThru, inner, &output.GetOwner());
        const auto setup = Query<ISeekingPassThru>(inner.Get());
        if (!setup || FAILED(setup->Init(FALSE, &input))) return nullptr;
        // Stored only after `Init` has succeeded, so a failed setup is tried afresh at the next
        // request.
        m_inner = inner;
    }

    // The face outlives this reference, which counts on the pin.
    TComPtr<IUnknown> face;
    m_inner->QueryInterface(iid, reinterpret_cast<void**>(face.GetAddressOf()));
    return face.Get();
}

}  // namespace QuarnExt::DXPlugin
