#pragma once

#include "QuarnExt/DXPlugin/Base/BasePin.h"

namespace QuarnExt::DXPlugin {

class CDXPlug;

/// Takes the formats that the filter can process, and passes the stream's calls on to the filter or downstream.
class CDXPlugInputPin final : public CBaseInputPin {
public:
    explicit CDXPlugInputPin(CDXPlug& filter);

    STDMETHODIMP Receive(IMediaSample* sample) override;
    STDMETHODIMP EndOfStream() override;
    STDMETHODIMP BeginFlush() override;
    STDMETHODIMP EndFlush() override;
    STDMETHODIMP NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

private:
    HRESULT CheckMediaType(const AM_MEDIA_TYPE& type) override;
    HRESULT SetMediaType(const AM_MEDIA_TYPE& type) override;
    HRESULT CompleteConnect(IPin& peer) override;
    /// A sample carries a type when the format changes with it.
    HRESULT FollowSampleType(IMediaSample& sample);

    CDXPlug& m_plug;
};

/// Connects only after the input pin, at the same rate and channel count. Seeking through it goes upstream.
class CDXPlugOutputPin final : public CBaseOutputPin {
public:
    explicit CDXPlugOutputPin(CDXPlug& filter);

    /// Where the choice is left to it, it first tries the input's format, in which the audio passes unchanged.
    STDMETHODIMP Connect(IPin* receiver, const AM_MEDIA_TYPE* type) override;
    /// Those of the pin that feeds the filter.
    STDMETHODIMP EnumMediaTypes(IEnumMediaTypes** types) override;
    HRESULT GetMediaType(int position, CMediaType& type) override;

private:
    IUnknown* FindInterface(REFIID iid) override;
    HRESULT CheckMediaType(const AM_MEDIA_TYPE& type) override;
    HRESULT SetMediaType(const AM_MEDIA_TYPE& type) override;
    HRESULT DecideBufferSize(IMemAllocator& allocator, ALLOCATOR_PROPERTIES& request) override;

    CDXPlug& m_plug;
    CPositionPassThrough m_position;
};

}  // namespace QuarnExt::DXPlugin
