/*
 * Tests the filter from a host's side: a rig connects its pins, sends audio through it and
 * collects what arrives downstream. One fixture has a fake core that applies a gain, the other a
 * core without audio outputs, where the filter passes its input on and conversions can be checked
 * by themselves. Besides audio, the tests follow parameter values between host, editor and core,
 * and saved state through loading, undo and damage. Several expectations depend on whether the
 * filter is streaming, since a parameter takes effect at once when it is not and with the next
 * block when it is.
 */
#include "QuarnExt/DXPlugin/DXPlug.h"

#include <cstring>

#include "Tests/QuarnExt/DXPlugin/FilterFixture.h"
#include "Tests/Support/EventCounter.h"
#include "Tests/Support/MemoryStream.h"
#include "Tests/Support/StateChunk.h"
#include "Tests/Support/UsableState.h"
#include "Tests/Support/XmlText.h"

namespace QuarnExt::DXPlugin {
namespace {

using namespace Quarn::Testing;
using namespace std::string_literals;
using TestHost::CAudioRig;
using TestHost::kFloatStereo;
using testing::ElementsAre;

constexpr WAVEFORMATEX k8Bit = MakeWaveFormat(8, 2, 44100);
constexpr WAVEFORMATEX k16Bit = MakeWaveFormat(16, 2, 44100);

template <class Sample>
std::string Samples(std::initializer_list<Sample> samples) {
    return TestHost::ToBytes<Sample>(samples);
}

std::vector<float> GetLeftChannel(const std::string& audio) {
    std::vector<float> left(audio.size() / kFloatStereo.nBlockAlign);
    // The first four bytes of a frame are the left sample. They are copied because the string's
    // bytes need not be aligned for a float.
    for (size_t k = 0; k < left.size(); ++k) std::memcpy(&left[k], &audio[k * kFloatStereo.nBlockAlign], sizeof(float));
    return left;
}

/// A sample of the kind that some hosts hand out, which says whether its buffer has been filled.
class CFlaggedSample final : public TSimpleComObject<IMediaSample, IBufferState> {
public:
    CFlaggedSample(TComPtr<IMediaSample> sample, BOOL unfilled) : m_sample(std::move(sample)), m_unfilled(unfilled) {}

    BOOL IsUnfilled() const { return m_unfilled; }

    STDMETHODIMP GetUnfilled(BOOL* unfilled) override {
        *unfilled = m_unfilled;
        return S_OK;
    }
    STDMETHODIMP SetUnfilled(BOOL unfilled) override {
        m_unfilled = unfilled;
        return S_OK;
    }

    // From here on the calls go to the wrapped sample, so a flagged one differs from it just by
    // the extra interface.
    STDMETHODIMP GetPointer(BYTE** data) override { return m_sample->GetPointer(data); }
    STDMETHODIMP_(LONG) GetSize() override { return m_sample->GetSize(); }
    STDMETHODIMP GetTime(REFERENCE_TIME* start, REFERENCE_TIME* stop) override {
        return m_sample->GetTime(start, stop);
    }
    STDMETHODIMP SetTime(REFERENCE_TIME* start, REFERENCE_TIME* stop) override {
        return m_sample->SetTime(start, stop);
    }
    STDMETHODIMP IsSyncPoint() override { return m_sample->IsSyncPoint(); }
    STDMETHODIMP SetSyncPoint(BOOL value) override { return m_sample->SetSyncPoint(value); }
    STDMETHODIMP IsPreroll() override { return m_sample->IsPreroll(); }
    STDMETHODIMP SetPreroll(BOOL value) override { return m_sample->SetPreroll(value); }
    STDMETHODIMP_(LONG) GetActualDataLength() override { return m_sample->GetActualDataLength(); }
    STDMETHODIMP SetActualDataLength(LONG length) override { return m_sample->SetActualDataLength(length); }
    STDMETHODIMP GetMediaType(AM_MEDIA_TYPE** type) override { return m_sample->GetMediaType(type); }
    STDMETHODIMP SetMediaType(AM_MEDIA_TYPE* type) override { return m_sample->SetMediaType(type); }
    STDMETHODIMP IsDiscontinuity() override { return m_sample->IsDiscontinuity(); }
    STDMETHODIMP SetDiscontinuity(BOOL value) override { return m_sample->SetDiscontinuity(value); }
    STDMETHODIMP GetMediaTime(LONGLONG* start, LONGLONG* stop) override { return m_sample->GetMediaTime(start, stop); }
    STDMETHODIMP SetMediaTime(LONGLONG* start, LONGLONG* stop) override { return m_sample->SetMediaTime(start, stop); }

private:
    // Holding the wrapped sample keeps its buffer taken; when the flagged sample is destroyed, the
    // buffer goes back to the memory allocator.
    const TComPtr<IMediaSample> m_sample;
    BOOL m_unfilled;
};

/// Hands out the samples of a memory allocator as flagged ones, which start unfilled, as such a host's do.
class CFlaggingAllocator final : public TSimpleComObject<IMemAllocator> {
public:
    CFlaggingAllocator() { CreateInstance(CLSID_MemoryAllocator, m_allocator); }

    /// The sample handed out last. It is valid only while its taker holds it, as downstream does while it is given it.
    const CFlaggedSample& GetLast() const { return *m_last; }

    STDMETHODIMP SetProperties(ALLOCATOR_PROPERTIES* request, ALLOCATOR_PROPERTIES* actual) override {
        return m_allocator->SetProperties(request, actual);
    }
    STDMETHODIMP GetProperties(ALLOCATOR_PROPERTIES* properties) override {
        return m_allocator->GetProperties(properties);
    }
    STDMETHODIMP Commit() override { return m_allocator->Commit(); }
    STDMETHODIMP Decommit() override { return m_allocator->Decommit(); }
    STDMETHODIMP GetBuffer(IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* stop, DWORD flags) override {
        TComPtr<IMediaSample> own;
        const HRESULT result = m_allocator->GetBuffer(own.GetAddressOf(), start, stop, flags);
        if (FAILED(result)) return result;
        // Starting as unfilled means that a filter which never clears the flag is caught.
        auto flagged = MakeComObject<CFlaggedSample>(std::move(own), TRUE);
        // Kept without a reference on purpose: a counted one would hold the buffer after its taker
        // is done, and an allocator whose buffers are all held makes GetBuffer wait.
        m_last = flagged.Get();
        *sample = flagged.Detach();
        return result;
    }
    // Nothing is left to do, because destroying the flagged sample returns the buffer.
    STDMETHODIMP ReleaseBuffer(IMediaSample*) override { return S_OK; }

private:
    TComPtr<IMemAllocator> m_allocator;
    CFlaggedSample* m_last = nullptr;
};

class DXPlug : public CFilterFixture {};

/// The core has no audio outputs, like the analyser.
class ListeningDXPlug : public CFilterFixture {
protected:
    ListeningDXPlug() : CFilterFixture(0) {}

    // With no core output to replace it, the audio changes in nothing but its format between the
    // two pins.
    std::string Convert(const WAVEFORMATEX& input, const WAVEFORMATEX& output, const std::string& audio) {
        CAudioRig rig(GetFilter(), input, output);
        rig.Run();
        return rig.Process(audio);
    }

    /// A sample that is not from the rig's allocator.
    TComPtr<IMediaSample> MakeSample(const std::string& audio) {
        CreateInstance(CLSID_MemoryAllocator, m_allocator);
        // One buffer of exactly the audio's size, so the sample has no spare room. The allocator
        // must be committed before it hands the buffer out.
        ALLOCATOR_PROPERTIES properties{1, static_cast<LONG>(audio.size()), 1, 0};
        m_allocator->SetProperties(&properties, &properties);
        m_allocator->Commit();
        return Quarn::Testing::MakeSample(*m_allocator.Get(), audio);
    }

    TComPtr<IMemAllocator> m_allocator;
};

TEST_F(DXPlug, TakesOnlyTheFormatsThatItCanProcess) {
    // Two 16-bit channels need a block of 4 bytes, so the last two cases, with 0 and 2, contradict
    // themselves. The extensible format with 32 bits is refused while the one with 16 is taken.
    const struct {
        WAVEFORMATEX format;
        HRESULT answer;
    } kCases[] = {
        {k8Bit, S_OK},
        {{WAVE_FORMAT_EXTENSIBLE, 2, 96000, 384000, 4, 16, 0}, S_OK},
        {kFloatStereo, S_OK},
        {MakeWaveFormat(16, 1, 44100), S_FALSE},
        {MakeWaveFormat(24, 2, 44100), S_FALSE},
        {MakeWaveFormat(16, 2, 0), S_FALSE},
        {{WAVE_FORMAT_EXTENSIBLE, 2, 44100, 352800, 8, 32, 0}, S_FALSE},
        {{WAVE_FORMAT_PCM, 2, 44100, 176400, 0, 16, 0}, S_FALSE},
        {{WAVE_FORMAT_PCM, 2, 44100, 176400, 2, 16, 0}, S_FALSE},
    };
    CMediaType type;
    for (const auto& each : kCases) {
        type.Assign(each.format);
        // The loop variable is a reference into the array, so the difference of the addresses is
        // the index of the case.
        EXPECT_EQ(m_filter->GetInputPin().QueryAccept(&type), each.answer) << "case " << &each - kCases;
    }

    type.Assign(k16Bit);
    EXPECT_EQ(m_filter->GetOutputPin().QueryAccept(&type), S_FALSE) << "the input comes first";
    // 16 bytes are fewer than a WAVEFORMATEX takes, so the format block is too short to be read in
    // full.
    type.cbFormat = 16;
    EXPECT_EQ(m_filter->GetInputPin().QueryAccept(&type), S_FALSE);
    // The pins may differ in sample width but not in rate, so the output cannot connect here and
    // the rig gives up.
    EXPECT_THROW(CAudioRig(GetFilter(), k16Bit, MakeWaveFormat(16, 2, 48000)), TestHost::CHostError);
}

TEST_F(DXPlug, WritesTheCoresOutputAsClampedPcm) {
    m_params.SetParam(kGain, 2);
    CAudioRig rig(GetFilter(), k16Bit, k8Bit);
    rig.Run();
    // A gain of 2 makes 4096 a quarter of full scale: 0.25 * 127 = 31.75, cut to 31, plus the
    // midpoint 128 gives 159. The other two exceed full scale and are clamped to 1 and -1, which
    // give 255 and 1.
    EXPECT_EQ(rig.Process(Samples<short>({0, 4096, 32767, -32768})), Samples<BYTE>({128, 159, 255, 1}));
}

TEST_F(ListeningDXPlug, ConvertsBetweenWidthsThroughFloat) {
    // 8-bit audio is unsigned around 128, and (255 - 128) / 127 is exactly 1. The lowest byte, 0,
    // lies a little beyond -1 and is clamped in the 16-bit case below.
    EXPECT_EQ(Convert(k8Bit, kFloatStereo, Samples<BYTE>({128, 255})), Samples<float>({0, 1}));
    EXPECT_EQ(Convert(k8Bit, k16Bit, Samples<BYTE>({0, 128})), Samples<short>({-32767, 0}));
    // 0.5 * 32767 is 16383.5 and loses its fraction towards zero, on both sides. A 7 is clamped to
    // full scale, and NAN becomes silence.
    EXPECT_EQ(Convert(kFloatStereo, k16Bit, Samples<float>({0.5f, 7, NAN, -0.5f})),
              Samples<short>({16383, 32767, 0, -16383}));
}

TEST_F(ListeningDXPlug, SplitsASampleThatIsLargerThanItsOwn) {
    CAudioRig rig(GetFilter(), k8Bit, kFloatStereo);
    rig.Run();
    // An 8-bit stereo frame has 2 bytes, so these are 1300 frames. It goes straight to the pin
    // because the sample must not come from the rig's allocator, and the pieces together must give
    // all 1300 frames.
    ASSERT_EQ(m_filter->GetInputPin().Receive(MakeSample(std::string(2 * 1300, '\xFF')).Get()), S_OK);
    EXPECT_EQ(rig.TakeOutput(), Constant(1, 1300));
}

TEST_F(ListeningDXPlug, FollowsAFormatThatChangesWithASample) {
    CAudioRig rig(GetFilter(), kFloatStereo);
    rig.Run();
    const auto sample = MakeSample(Samples<BYTE>({255, 255}));
    CMediaType type;
    type.Assign(k8Bit);
    // The sample carries its own type, which differs from the connected float format. Its two
    // bytes are then one 8-bit frame; read as float stereo they would not even fill one.
    sample->SetMediaType(&type);
    EXPECT_EQ(m_filter->GetInputPin().Receive(sample.Get()), S_OK);
    EXPECT_EQ(rig.TakeOutput(), Constant(1, 1));
}

TEST_F(ListeningDXPlug, PassesOnTheSampleItselfUnlessItIsReadOnly) {
    CAudioRig rig(GetFilter(), k16Bit);
    const std::string audio = Samples<short>({-32768, 1});
    const auto sample = MakeSample(audio);
    BYTE* data = nullptr;
    sample->GetPointer(&data);
    bool inPlace = false;
    rig.SetSink([&](std::string_view output) {
        // Comparing addresses tells the same sample from a copy with equal contents, which the
        // next statement checks separately.
        inPlace = output.data() == reinterpret_cast<char*>(data);
        return output == audio ? S_OK : E_FAIL;
    });
    rig.Run();

    CDXPlugInputPin& input = m_filter->GetInputPin();
    EXPECT_EQ(input.Receive(sample.Get()), S_OK);
    EXPECT_TRUE(inPlace);
    // Announces the allocator already in use once more, so that the read-only flag is all that
    // changes. The filter must then copy the audio into a sample of its own, even though the
    // formats match.
    input.NotifyAllocator(input.GetCurrentAllocator().Get(), TRUE);
    EXPECT_EQ(input.Receive(sample.Get()), S_OK);
    EXPECT_FALSE(inPlace);
}

// The sample that goes downstream holds the input's audio, so it is as filled as the input was.
TEST_F(ListeningDXPlug, MarksItsOwnSamplesFilledUnlessTheInputWasNot) {
    m_core.SetTailLength(1000);
    CAudioRig rig(GetFilter(), k8Bit, kFloatStereo);
    const auto allocator = MakeComObject<CFlaggingAllocator>();
    CDXPlugOutputPin& output = m_filter->GetOutputPin();
    const TComPtr<IPin> sink = output.GetPeer();
    // Both ends have to be disconnected one by one, and the new allocator has to be announced
    // before they connect again, because the allocator is settled during the connection.
    sink->Disconnect();
    output.Disconnect();
    ASSERT_EQ(Query<IMemInputPin>(sink.Get())->NotifyAllocator(allocator.Get(), FALSE), S_OK);
    CMediaType type;
    type.Assign(kFloatStereo);
    ASSERT_EQ(output.Connect(sink.Get(), &type), S_OK);
    std::vector<BOOL> unfilled;
    rig.SetSink([&](std::string_view) {
        // Read while the sink is being called, since the sample may be gone once the call returns.
        unfilled.push_back(allocator->GetLast().IsUnfilled());
        return S_OK;
    });
    rig.Run();

    CDXPlugInputPin& input = m_filter->GetInputPin();
    for (const BOOL inputUnfilled : {FALSE, TRUE}) {
        const auto sample = MakeComObject<CFlaggedSample>(MakeSample(Samples<BYTE>({255, 255})), inputUnfilled);
        EXPECT_EQ(input.Receive(sample.Get()), S_OK);
    }
    // This sample has no buffer state to ask for and counts as filled.
    EXPECT_EQ(input.Receive(MakeSample(Samples<BYTE>({255, 255})).Get()), S_OK);
    EXPECT_THAT(unfilled, ElementsAre(FALSE, TRUE, FALSE));

    // Forgets the three samples above, so that what follows covers the tail alone.
    unfilled.clear();
    EXPECT_EQ(rig.SendEndOfStream(), S_OK);
    EXPECT_THAT(unfilled, testing::Not(testing::IsEmpty()));
    EXPECT_THAT(unfilled, testing::Each(FALSE)) << "the tail is silence that the filter wrote";
}

TEST_F(ListeningDXPlug, EndsAStreamWithATailOfSilence) {
    m_core.SetTailLength(1000);
    CAudioRig rig(GetFilter(), k8Bit);
    rig.Run();
    rig.Process(std::string(2048, '\xFF'));
    EXPECT_EQ(rig.SendEndOfStream(), S_OK);
    // In unsigned 8-bit audio 0x80 is silence. The 2048 bytes are 1024 frames, so the tail of 1000
    // is rounded up and not cut short.
    EXPECT_EQ(rig.TakeOutput(), std::string(2048, '\x80'));
    EXPECT_EQ(rig.GetEndOfStreamCount(), 1);
}

TEST_F(DXPlug, ReportsWhatGoesWrongDownstream) {
    m_core.SetTailLength(1000);
    CAudioRig rig(GetFilter());
    rig.SetSink([](std::string_view) { return E_ABORT; });
    rig.Run();
    EXPECT_EQ(rig.Send(Constant(1, 4)), E_ABORT);
    // Sending the tail fails as the audio did, yet the end of the stream must still be passed on,
    // once, or downstream would wait for it.
    EXPECT_EQ(rig.SendEndOfStream(), E_ABORT);
    EXPECT_EQ(rig.GetEndOfStreamCount(), 1);

    m_filter->Stop();
    EXPECT_EQ(rig.Send(Constant(1, 4)), VFW_E_WRONG_STATE);
}

TEST_F(DXPlug, DoesNotRunWhenItsOutputCannotCommitItsBuffers) {
    CAudioRig rig(GetFilter());
    TComPtr<IPin> sink;
    TComPtr<IMemAllocator> allocator;
    ASSERT_EQ(TestHost::GetPin(*GetFilter(), PINDIR_OUTPUT)->ConnectedTo(sink.GetAddressOf()), S_OK);
    ASSERT_EQ(Query<IMemInputPin>(sink.Get())->GetAllocator(allocator.GetAddressOf()), S_OK);
    // The allocator that the output shares with the sink, left without buffers, so that it cannot commit.
    ALLOCATOR_PROPERTIES noBuffers{0, 0, 1, 0};
    allocator->SetProperties(&noBuffers, &noBuffers);
    // Commits here to learn the allocator's own error, which Run must hand on unchanged.
    const HRESULT refusal = allocator->Commit();
    ASSERT_TRUE(FAILED(refusal));

    EXPECT_EQ(m_filter->Run(0), refusal);
    // Starts with a different state, so the check below fails if GetState writes nothing.
    FILTER_STATE state = State_Running;
    EXPECT_EQ(m_filter->GetState(0, &state), S_OK);
    EXPECT_EQ(state, State_Stopped);
}

TEST_F(DXPlug, SpreadsAJumpOverTheNextBlockWhileStreamingAndAppliesItAtOnceOtherwise) {
    Quarn::DataModel::IParam& gain = *m_plugin.GetInputParams()->GetAt(kGain);
    gain.SetValue(0.5f);
    // Nothing is streaming yet, so the core has the value without any audio being processed.
    EXPECT_EQ(GetParam(kApplied), 0.5f);

    CAudioRig rig(GetFilter());
    rig.Run();
    rig.Process(Constant(1, 4));
    gain.SetValue(1.5f);
    // The jump from 0.5 to 1.5 is spread over four frames in steps of 0.25, beginning at the old
    // value. The new value itself is reached with the first frame of the next block.
    EXPECT_THAT(GetLeftChannel(rig.Process(Constant(1, 4))), ElementsAre(0.5f, 0.75f, 1, 1.25f));
    EXPECT_EQ(rig.Process(Constant(1, 4)), Constant(1.5f, 4));
}

TEST_F(DXPlug, FollowsEnvelopesToTheSampleAcrossJumpsAndPauses) {
    CAudioRig rig(GetFilter(), MakeWaveFormat(32, 2, 1000));
    // At 1000 Hz a frame lasts 10,000 units of 100 ns. The segment therefore starts at the third
    // frame of a block that begins at 10,000,000, and lasts four frames, rising by 0.5 a frame.
    ASSERT_EQ(AddSegment(GetFilter(), kGain, {10'020'000, 10'060'000, 0, 2, MP_CURVE_LINEAR, 0}), S_OK);
    rig.Run();
    // Two frames keep the gain of 1 from before the segment; the curve then jumps to its start at
    // 0 in the middle of the block.
    EXPECT_THAT(GetLeftChannel(rig.Process(Constant(1, 4), 10'000'000)), ElementsAre(1, 1, 0, 0.5f));

    m_filter->Pause();
    m_filter->Run(0);
    // The curve goes on where the first block left it, so pausing has not moved it, and after the
    // segment's end its last value, 2, holds.
    EXPECT_THAT(GetLeftChannel(rig.Process(Constant(1, 4))), ElementsAre(1, 1.5f, 2, 2));
}

TEST_F(DXPlug, FadesToTheInputWhenBypassed) {
    m_params.SetParam(kGain, 0);
    CAudioRig rig(GetFilter());
    rig.Run();
    m_params.SetParam(kBypass, 1);
    const auto output = GetLeftChannel(rig.Process(Constant(1, 500)));
    // The gain of 0 makes the processed side silent and the input is 1, so the output shows the
    // share of the input directly. It is half at frame 220 and complete before the block's 500
    // frames are over.
    EXPECT_NEAR(output[220], 0.5, 0.01);
    EXPECT_EQ(output.back(), 1);
}

TEST_F(DXPlug, TellsTheHostOfGesturesAndTheEditorOfChanges) {
    Quarn::DataModel::IParam& gain = *m_plugin.GetInputParams()->GetAt(kGain);
    CEventCounter changes(gain.GetValueChangedEvent());
    gain.Capture();
    gain.Capture();
    gain.SetValue(0.5f);
    gain.Release();
    m_params.SetParam(kGain, 0.5f);
    m_params.SetParam(kGain, 2);
    // The second Capture opens nothing new and one Release closes the gesture. Values that the
    // host sets itself are not sent back to it.
    EXPECT_THAT(m_hostLog->Take(), ElementsAre("[1", "1=0.5", "1]"));
    // Setting 0.5 again is no change, so the editor hears of the first 0.5 and of the 2.
    EXPECT_EQ(changes.GetCount(), 2);
}

TEST_F(DXPlug, PublishesOutputsAtTheRefreshRateAndOnlyAutomatedOnesToTheHost) {
    MP_PARAMINFO info{};
    m_params.GetParamInfo(kPeak, &info);
    EXPECT_STREQ(info.szLabel, L"OUT:Peak");

    m_controller.GetAutomationOutputSettings().GetAt(CFakeCore::kPeak)->Enable(true);
    CAudioRig rig(GetFilter());
    rig.Run();
    for (const float level : {0.25f, 0.5f, 0.75f}) rig.Process(Constant(level, 441));
    // The second level falls between two refreshes and is never sent. The gesture stays open while
    // streaming and is closed by Stop below.
    EXPECT_THAT(m_hostLog->Take(), ElementsAre("[4", "4=0.25", "4=0.75"));
    EXPECT_EQ(m_plugin.GetOutputParams()->GetAt(CFakeCore::kPeak)->GetValue(), 0.75f);

    m_filter->Stop();
    EXPECT_THAT(m_hostLog->Take(), testing::Contains("4]"));
}

TEST_F(DXPlug, ListsAndAppliesPresetsAsUndoSteps) {
    int count = 0;
    m_filter->GetStaticPresetCount(&count);
    EXPECT_EQ(count, 3);
    wchar_t name[] = L"xxxxxx";
    EXPECT_EQ(m_filter->GetStaticPresetName(0, name, 3), S_OK);
    // The size counts the terminator: three characters hold "Ha" and the null, and the fourth must
    // remain untouched.
    EXPECT_EQ(std::wstring(name, 4), L"Ha\0x"s);
    EXPECT_EQ(m_filter->GetStaticPresetName(3, name, 3), E_INVALIDARG);
    EXPECT_EQ(m_filter->GetStaticPresetName(0, name, 0), E_INVALIDARG);
    EXPECT_EQ(m_filter->GetStaticPresetName(0, nullptr, 3), E_POINTER);

    EXPECT_EQ(m_filter->SetStaticPreset(0), S_OK);
    EXPECT_EQ(m_filter->SetStaticPreset(1), S_OK);
    EXPECT_EQ(GetParam(kGain), 2);
    m_plugin.GetHistoryManager()->Undo();
    // Undo goes back to the first preset's gain and not to the initial one, so each preset is a
    // step of its own.
    EXPECT_EQ(GetParam(kGain), 0.5f);
}

TEST_F(DXPlug, ALoadedStateReachesTheCoreAndTheEditorAtOnce) {
    m_params.SetParam(kGain, 0.25f);
    m_editor.zoom = 3;
    const auto stream = MakeMemoryStream();
    ASSERT_EQ(m_filter->Save(stream.Get(), TRUE), S_OK);

    m_filter->SetStaticPreset(1);
    m_editor.zoom = 1;
    // The bytes are copied to a new stream because the position of the first stands behind what
    // was saved.
    ASSERT_EQ(m_filter->Load(MakeMemoryStream(GetStreamBytes(*stream.Get())).Get()), S_OK);
    EXPECT_EQ(GetParam(kApplied), 0.25f);
    EXPECT_EQ(m_editor.zoom, 3);
    m_plugin.GetHistoryManager()->Undo();
    // Loading is a step that can be undone too, which brings back the preset chosen before it.
    EXPECT_EQ(GetParam(kGain), 2);
}

TEST_F(DXPlug, ADamagedChunkIsRefusedOrGivesAUsableStateAndTheNextGoodOneLoads) {
    m_params.SetParam(kGain, 0.25f);
    m_params.SetParam(kMode, 3);
    m_editor.zoom = 3;
    m_plugin.GetMIDIInputDefault()->SetValue(false);
    m_plugin.GetAutomationOutputDefault()->SetValue(false);
    m_controller.GetMIDIInputSettings().GetAt(1)->SetNumber(74);
    m_controller.GetMIDIInputSettings().GetAt(1)->SetMin(-1);
    const std::string good = SaveChunk(*GetFilter());
    // Moves the filter away from the saved state, so a load that changes something it should have
    // refused can be seen.
    m_filter->SetStaticPreset(1);

    std::string current = SaveChunk(*GetFilter());
    const std::vector<std::string> mutants = MutateChunk(good, AffordableMutants(2000), 18);
    for (std::size_t i = 0; i < mutants.size(); ++i) {
        const HRESULT result = LoadChunk(*GetFilter(), mutants[i]);
        if (FAILED(result)) {
            // A refused chunk must leave no trace, so the state is compared byte for byte with the
            // one before.
            ASSERT_EQ(SaveChunk(*GetFilter()), current) << i;
            continue;
        }
        ASSERT_EQ(result, S_OK) << i;
        ASSERT_TRUE(IsUsable(m_plugin)) << i;
        ASSERT_EQ(GetParam(kApplied), GetParam(kGain)) << i;
        // A damaged chunk that was accepted becomes the state that the next refusal has to
        // preserve.
        current = SaveChunk(*GetFilter());
    }

    // After all those attempts the undamaged chunk must still load in full, core and editor
    // included.
    ASSERT_EQ(LoadChunk(*GetFilter(), good), S_OK);
    EXPECT_EQ(GetParam(kApplied), 0.25f);
    EXPECT_EQ(GetParam(kMode), 3);
    EXPECT_EQ(m_editor.zoom, 3);
    EXPECT_FALSE(m_plugin.GetMIDIInputDefault()->GetValue());
    EXPECT_EQ(m_controller.GetMIDIInputSettings().GetAt(1)->GetNumber(), 74);
    EXPECT_EQ(m_controller.GetMIDIInputSettings().GetAt(1)->GetMin(), -1);
}

TEST_F(DXPlug, TheInputAdaptersReadOnlyWhatIsStoredAndCounted) {
    // The cast to a reference throws if the plug-in uses another adapter, which fails the test
    // right here.
    auto& inputs = dynamic_cast<CDXParamsAdapter&>(*m_plugin.GetInputParams());
    m_params.SetParam(kGain, 2);
    // The count of 2 covers param0 and param1. The first is not stored and keeps its 2, the second
    // becomes 3, and param2 lies beyond the count and stays 0 although it is stored.
    EXPECT_TRUE(inputs.DeSerialize(CXmlText("<paramCount>2</paramCount><param1>3</param1><param2>1</param2>")));
    EXPECT_EQ(ToXml(inputs), "<paramCount>3</paramCount><param0>2</param0><param1>3</param1><param2>0</param2>");
}

}  // namespace
}  // namespace QuarnExt::DXPlugin
