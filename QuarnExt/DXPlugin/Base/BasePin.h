#pragma once

#include <atomic>
#include <string_view>

#include "QuarnExt/DXPlugin/Base/BaseFilter.h"
#include "QuarnExt/DXPlugin/Base/MediaType.h"

namespace QuarnExt::DXPlugin {

/// What input and output pins share. A pin is a member of its filter: its references count on the filter, and the hooks
/// of deriving classes run under the filter lock.
class CBasePin : public TComObject<CUnknown, IPin, IQualityControl> {
public:
    CBaseFilter& GetFilter() const { return m_filter; }
    std::wstring_view GetName() const { return m_name; }
    /// Null when unconnected. [any thread]
    TComPtr<IPin> GetPeer() const { return m_peer.Load(); }
    bool IsConnected() const { return GetPeer().Get() != nullptr; }
    /// The type of the connection; empty when unconnected. Hold the filter lock.
    const AM_MEDIA_TYPE& GetCurrentMediaType() const { return m_type; }

    /// The types that the pin proposes, best first; anything but S_OK ends the list. By default there are none.
    virtual HRESULT GetMediaType(int position, CMediaType& type);
    /// The filter leaves Stopped.
    virtual HRESULT Active() { return S_OK; }
    /// The filter has stopped.
    virtual HRESULT Inactive() { return S_OK; }

    STDMETHODIMP Disconnect() override;
    STDMETHODIMP ConnectedTo(IPin** peer) override;
    STDMETHODIMP ConnectionMediaType(AM_MEDIA_TYPE* type) override;
    STDMETHODIMP QueryPinInfo(PIN_INFO* info) override;
    STDMETHODIMP QueryDirection(PIN_DIRECTION* direction) override;
    STDMETHODIMP QueryId(LPWSTR* id) override;
    STDMETHODIMP QueryAccept(const AM_MEDIA_TYPE* type) override;
    STDMETHODIMP EnumMediaTypes(IEnumMediaTypes** types) override;
    STDMETHODIMP QueryInternalConnections(IPin** pins, ULONG* count) override;

    // Each direction overrides its own; the others give E_UNEXPECTED.
    STDMETHODIMP Connect(IPin* receiver, const AM_MEDIA_TYPE* type) override;
    STDMETHODIMP ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* type) override;
    STDMETHODIMP EndOfStream() override;
    STDMETHODIMP BeginFlush() override;
    STDMETHODIMP EndFlush() override;
    STDMETHODIMP NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

    // Audio is never dropped to catch up, so quality messages are not handled.
    STDMETHODIMP Notify(IBaseFilter* sender, Quality quality) override;
    STDMETHODIMP SetSink(IQualityControl* sink) override;

protected:
    /// The name, which is also the pin's id, must outlive the pin.
    CBasePin(CBaseFilter& filter, std::wstring_view name, PIN_DIRECTION direction);

    /// S_OK accepts the type.
    virtual HRESULT CheckMediaType(const AM_MEDIA_TYPE& type) = 0;
    /// Takes a type that `CheckMediaType` accepted. Overrides call this first.
    virtual HRESULT SetMediaType(const AM_MEDIA_TYPE& type);
    /// The last step of connecting; a failure undoes the connection.
    virtual HRESULT CompleteConnect(IPin& peer) = 0;
    /// Lets go of a connection, complete or not. Overrides call this too.
    virtual void BreakConnect();

    /// Why the pin cannot be connected to this one now, or S_OK.
    HRESULT CheckConnect(IPin* peer) const;
    /// Checks the type, takes it and the peer, and completes the connection; or leaves the pin unconnected.
    HRESULT AttemptConnection(IPin& peer, const AM_MEDIA_TYPE& type);

    IUnknown* FindInterface(REFIID iid) override;
    ULONG NonDelegatingAddRef() override { return m_filter.AddRef(); }
    ULONG NonDelegatingRelease() override { return m_filter.Release(); }

private:
    CBaseFilter& m_filter;
    const std::wstring_view m_name;
    const PIN_DIRECTION m_direction;
    TSharedComPtr<IPin> m_peer;
    CMediaType m_type;
};

/// A pin that is handed samples. The deriving class supplies `Receive`. None of the streaming calls here takes the
/// filter lock, so a flush gets through whatever the streaming thread is doing.
class CBaseInputPin : public TComObject<CBasePin, IMemInputPin> {
public:
    /// The allocator that the upstream pin chose; null until it has.
    TComPtr<IMemAllocator> GetCurrentAllocator() const { return m_allocator.Load(); }
    /// Whether the upstream pin forbids writing into its samples.
    bool IsReadOnly() const { return m_readOnly; }
    /// S_OK when samples may be taken, else what `Receive` should answer: VFW_E_WRONG_STATE while stopped and S_FALSE
    /// while flushing. Ask again after each time the filter lock was let go.
    HRESULT CheckStreaming() const;

    HRESULT Inactive() override;

    STDMETHODIMP ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* type) override;
    STDMETHODIMP EndOfStream() override;
    STDMETHODIMP BeginFlush() override;
    STDMETHODIMP EndFlush() override;
    STDMETHODIMP NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

    STDMETHODIMP GetAllocator(IMemAllocator** allocator) override;
    STDMETHODIMP NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) override;
    STDMETHODIMP GetAllocatorRequirements(ALLOCATOR_PROPERTIES* properties) override;
    STDMETHODIMP ReceiveMultiple(IMediaSample** samples, LONG count, LONG* processed) override;
    STDMETHODIMP ReceiveCanBlock() override;

protected:
    CBaseInputPin(CBaseFilter& filter, std::wstring_view name);

    HRESULT CompleteConnect(IPin&) override { return S_OK; }
    void BreakConnect() override;
    IUnknown* FindInterface(REFIID iid) override;

private:
    TSharedComPtr<IMemAllocator> m_allocator;
    std::atomic<bool> m_readOnly = false;
    std::atomic<bool> m_flushing = false;
};

/// A pin that hands samples downstream. The `Deliver...` calls give VFW_E_NOT_CONNECTED without a peer.
///
/// `GetDeliveryBuffer` and `Deliver` can wait for as long as the graph is paused. Call them without the filter lock, or
/// the `Pause`, `Stop` or flush that would end the wait can never get in.
class CBaseOutputPin : public CBasePin {
public:
    /// Waits for a free sample; stopping the filter ends the wait with a failure.
    HRESULT GetDeliveryBuffer(TComPtr<IMediaSample>& sample);
    HRESULT Deliver(IMediaSample& sample);
    HRESULT DeliverEndOfStream();
    HRESULT DeliverBeginFlush();
    HRESULT DeliverEndFlush();
    HRESULT DeliverNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate);

    HRESULT Active() override;
    HRESULT Inactive() override;

    /// Without a complete type it tries the receiver's proposals, then its own.
    STDMETHODIMP Connect(IPin* receiver, const AM_MEDIA_TYPE* type) override;

protected:
    CBaseOutputPin(CBaseFilter& filter, std::wstring_view name);

    /// Sets the allocator's properties. `request` comes with what the receiver asks for, if anything.
    virtual HRESULT DecideBufferSize(IMemAllocator& allocator, ALLOCATOR_PROPERTIES& request) = 0;

    HRESULT CompleteConnect(IPin& peer) override;
    void BreakConnect() override;

private:
    HRESULT TryProposals(IPin& proposer, IPin& receiver, const AM_MEDIA_TYPE& partial);
    HRESULT DecideAllocator(IMemInputPin& transport);
    HRESULT TryAllocator(IMemInputPin& transport, TComPtr<IMemAllocator> allocator);

    TSharedComPtr<IMemInputPin> m_transport;
    TSharedComPtr<IMemAllocator> m_allocator;
};

/// The system's object that passes `IMediaSeeking` and `IMediaPosition` on to whatever feeds an input pin, as a part of
/// an output pin. It is created when first asked for.
class CPositionPassThrough {
public:
    /// The interface, without a new reference, if it is one of the two; else null.
    IUnknown* FindInterface(REFIID iid, CBaseOutputPin& output, CBaseInputPin& input);

private:
    TComPtr<IUnknown> m_inner;
};

}  // namespace QuarnExt::DXPlugin
