/*
 * Builds two copies of one two-pin filter and connects the first one's output to the second one's
 * input, so that both ends of a connection run the code under test. The tests take the pair
 * through type negotiation, buffer agreement, streaming, flushing and stopping, partly from a
 * second thread, and finally inside the system's filter graph. The two test pins fix the
 * conditions: one accepts a single rate, the other offers two and has a single buffer. Teardown
 * stops, disconnects and releases both filters and then asks the module whether it could unload,
 * so a leaked reference fails whichever test caused it.
 */
#include "QuarnExt/DXPlugin/Base/BasePin.h"

#include <gtest/gtest.h>

#include <future>

#include "QuarnExt/DXPlugin/Base/ComServer.h"

namespace QuarnExt::DXPlugin {
namespace {

HRESULT AssignRate(CMediaType& type, DWORD rate) {
    // A frame is two 16-bit samples, hence a block of 4 bytes and rate * 4 bytes a second, 192000
    // for 48 kHz.
    return type.Assign(WAVEFORMATEX{WAVE_FORMAT_PCM, 2, rate, rate * 4, 4, 16, 0});
}

/// Takes only 48 kHz, and counts its samples.
class CCountingPin : public CBaseInputPin {
public:
    explicit CCountingPin(CBaseFilter& filter) : CBaseInputPin(filter, L"In") {}

    HRESULT CheckMediaType(const AM_MEDIA_TYPE& type) override {
        // The format is tested before it is read, so a type for which GetWaveFormat gives nothing
        // is refused instead of dereferenced.
        return GetWaveFormat(type) && GetWaveFormat(type)->nSamplesPerSec == 48000 ? S_OK : S_FALSE;
    }

    STDMETHODIMP Receive(IMediaSample*) override {
        const HRESULT result = CheckStreaming();
        // Adds 1 for S_OK alone; the S_FALSE that a flush gives is a success code too, but must
        // not count.
        received += result == S_OK;
        return result;
    }

    int received = 0;
};

/// Proposes 44.1 kHz, then 48 kHz, in a single buffer.
class CProposingPin : public CBaseOutputPin {
public:
    CProposingPin(CBaseFilter& filter, CBaseInputPin& input) : CBaseOutputPin(filter, L"Out"), m_input(input) {}

    HRESULT CheckMediaType(const AM_MEDIA_TYPE&) override { return S_OK; }

    HRESULT GetMediaType(int position, CMediaType& type) override {
        return position < 2 ? AssignRate(type, position == 0 ? 44100 : 48000) : VFW_S_NO_MORE_ITEMS;
    }

    HRESULT DecideBufferSize(IMemAllocator& allocator, ALLOCATOR_PROPERTIES& request) override {
        // With one buffer, a second GetDeliveryBuffer has to wait while the first sample is held,
        // which the stopping test relies on.
        request.cBuffers = 1;
        request.cbBuffer = 64;
        ALLOCATOR_PROPERTIES granted;
        return refusesBuffers ? E_FAIL : allocator.SetProperties(&request, &granted);
    }

    IUnknown* FindInterface(REFIID iid) override {
        // The pass-through is asked first and gets the input pin, through which position requests
        // travel upstream; what it does not answer falls to the base class.
        IUnknown* face = m_position.FindInterface(iid, *this, m_input);
        return face ? face : CBaseOutputPin::FindInterface(iid);
    }

    // When set, a connection fails at its last stage, after both pins have agreed on a type.
    bool refusesBuffers = false;

private:
    CBaseInputPin& m_input;
    CPositionPassThrough m_position;
};

// The lock is the first base because bases are built in order: it exists before CBaseFilter
// receives it and outlives it on destruction.
class CTwoPinFilter : private CCritSec, public CBaseFilter {
public:
    CTwoPinFilter() : CBaseFilter(nullptr, *this, GUID_NULL) {}

    int GetPinCount() const override { return 2; }
    CBasePin* GetPin(int index) override {
        if (index == 0) return &input;
        return index == 1 ? &output : nullptr;
    }

    // Must stay before output, whose constructor binds a reference to it.
    CCountingPin input{*this};
    CProposingPin output{*this, input};
};

class BasePin : public testing::Test {
protected:
    ~BasePin() override {
        // Stopping comes first because a pin refuses to disconnect while its filter is active, and
        // disconnecting comes before the release because connected pins hold references to each
        // other.
        for (CTwoPinFilter* filter : {m_source.Get(), m_sink.Get()}) {
            filter->Stop();
            filter->input.Disconnect();
            filter->output.Disconnect();
        }
        m_source.Reset();
        m_sink.Reset();
        EXPECT_EQ(CanUnloadNow(), S_OK) << "a reference leaked";
    }

    HRESULT Connect(const AM_MEDIA_TYPE* type = nullptr) { return m_source->output.Connect(&m_sink->input, type); }

    CComScope m_com;
    TComPtr<CTwoPinFilter> m_source = MakeComObject<CTwoPinFilter>();
    TComPtr<CTwoPinFilter> m_sink = MakeComObject<CTwoPinFilter>();
};

TEST_F(BasePin, ConnectsWithTheFirstTypeThatBothAccept) {
    ASSERT_EQ(Connect(), S_OK);
    CMediaType type;
    ASSERT_EQ(m_sink->input.ConnectionMediaType(&type), S_OK);
    EXPECT_EQ(GetWaveFormat(type)->nSamplesPerSec, 48000u);
    EXPECT_EQ(Connect(), VFW_E_ALREADY_CONNECTED);

    // Pausing is enough to make the disconnection fail; the filter need not run.
    m_source->Pause();
    EXPECT_EQ(m_source->output.Disconnect(), VFW_E_NOT_STOPPED);
}

TEST_F(BasePin, AFailedConnectionLeavesBothPinsFree) {
    CMediaType type;
    // A type with a major type alone is a pattern for the proposals. No proposal is video, so none
    // is left to try; the full 44.1 kHz type below is instead put to the sink and refused there.
    type.majortype = MEDIATYPE_Video;
    EXPECT_EQ(Connect(&type), VFW_E_NO_ACCEPTABLE_TYPES);
    AssignRate(type, 44100);
    EXPECT_EQ(Connect(&type), VFW_E_TYPE_NOT_ACCEPTED);
    EXPECT_EQ(m_source->output.Connect(&m_sink->output, nullptr), VFW_E_INVALID_DIRECTION);
    // Both pins have accepted 48 kHz by the time the buffers are refused, so this failure must
    // undo a connection that is half made.
    m_source->output.refusesBuffers = true;
    EXPECT_TRUE(FAILED(Connect()));

    EXPECT_FALSE(m_source->output.IsConnected());
    EXPECT_FALSE(m_sink->input.IsConnected());
}

TEST_F(BasePin, TakesSamplesOnlyWhileStreaming) {
    ASSERT_EQ(Connect(), S_OK);
    CBaseOutputPin& output = m_source->output;
    ASSERT_EQ(m_source->Run(0), S_OK);
    TComPtr<IMediaSample> sample;
    ASSERT_EQ(output.GetDeliveryBuffer(sample), S_OK);

    // The source runs but the sink is still stopped, so the sink's answer comes back through
    // Deliver.
    EXPECT_EQ(output.Deliver(*sample.Get()), VFW_E_WRONG_STATE);
    m_sink->Pause();
    output.DeliverBeginFlush();
    EXPECT_EQ(output.Deliver(*sample.Get()), S_FALSE);
    output.DeliverEndFlush();
    EXPECT_EQ(output.Deliver(*sample.Get()), S_OK);
    // Of the three deliveries, just the one after the flush counts.
    EXPECT_EQ(m_sink->input.received, 1);
}

TEST_F(BasePin, AFlushGetsThroughWhileAnotherThreadHoldsTheLocks) {
    ASSERT_EQ(Connect(), S_OK);
    // Declared before the locks so that it is destroyed after them. The destructor of a future
    // from std::async waits for its task; with the locks still held, a flush that blocks on them
    // would hang the test instead of failing it.
    std::future<HRESULT> flush;
    const std::scoped_lock sourceLock(m_source->GetLock());
    const std::scoped_lock sinkLock(m_sink->GetLock());
    flush = std::async(std::launch::async, [&] { return m_source->output.DeliverBeginFlush(); });
    EXPECT_EQ(flush.wait_for(std::chrono::seconds(10)), std::future_status::ready);
}

TEST_F(BasePin, StoppingEndsTheWaitForABuffer) {
    ASSERT_EQ(Connect(), S_OK);
    m_source->Pause();
    TComPtr<IMediaSample> only, second;
    ASSERT_EQ(m_source->output.GetDeliveryBuffer(only), S_OK);
    auto waiting = std::async(std::launch::async, [&] { return m_source->output.GetDeliveryBuffer(second); });
    // The timeout shows that the second request is waiting for the buffer that `only` holds. Stop
    // must then wake it with a failure, or get() below would not return.
    EXPECT_EQ(waiting.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);
    EXPECT_EQ(m_source->Stop(), S_OK);
    EXPECT_TRUE(FAILED(waiting.get()));
}

TEST_F(BasePin, EnumeratesPinsAndKeepsTheirFilterAlive) {
    TComPtr<IEnumPins> pins, copy;
    // The temporary pointer to the filter dies with this statement, so from here the enumerator
    // alone keeps the filter alive, and after the two resets below the pin alone does.
    ASSERT_EQ(MakeComObject<CTwoPinFilter>()->EnumPins(pins.GetAddressOf()), S_OK);
    ASSERT_EQ(pins->Skip(1), S_OK);
    ASSERT_EQ(pins->Clone(copy.GetAddressOf()), S_OK);
    // One pin is left after the first skip, so skipping two falls short. The copy keeps its own
    // position and still yields the second pin.
    EXPECT_EQ(pins->Skip(2), S_FALSE);

    TComPtr<IPin> pin;
    ASSERT_EQ(copy->Next(1, pin.GetAddressOf(), nullptr), S_OK);
    pins.Reset();
    copy.Reset();
    wchar_t* id;
    ASSERT_EQ(pin->QueryId(&id), S_OK);
    EXPECT_STREQ(TTaskMemory<wchar_t>(id).get(), L"Out");
}

TEST_F(BasePin, TheSystemsGraphConnectsRunsAndSeeksThroughThePins) {
    TComPtr<IGraphBuilder> graph;
    ASSERT_EQ(CreateInstance(CLSID_FilterGraph, graph), S_OK);
    graph->AddFilter(m_source.Get(), L"Source");
    graph->AddFilter(m_sink.Get(), L"Sink");
    ASSERT_EQ(graph->ConnectDirect(&m_source->output, &m_sink->input, nullptr), S_OK);

    // The sink's output passes seeking on through the sink's input to the source, whose own input
    // is unconnected, so the duration request below ends there.
    const auto seeking = Query<IMediaSeeking>(&m_sink->output.GetOwner());
    ASSERT_TRUE(seeking);
    // COM identity: asking any interface of an object for IUnknown must give the same pointer.
    EXPECT_EQ(Query<IUnknown>(seeking.Get()).Get(), &m_sink->output.GetOwner());
    LONGLONG duration;
    EXPECT_TRUE(FAILED(seeking->GetDuration(&duration))) << "nothing upstream can seek";

    const auto control = Query<IMediaFilter>(graph.Get());
    // Pause may report S_FALSE while a filter is still changing state, so any success code is
    // accepted.
    EXPECT_TRUE(SUCCEEDED(control->Pause()));
    EXPECT_EQ(m_sink->GetFilterState(), State_Paused);
    EXPECT_EQ(control->Stop(), S_OK);
}

}  // namespace
}  // namespace QuarnExt::DXPlugin
