/*
 * Plays audio through the installed plug-in and compares what comes out byte for byte with what
 * went in. CFileGraph writes a WAV file, joins the system's filters around the plug-in and gathers
 * the output in a CRecorder, which RunToTheEnd empties once the graph has stopped. The tests then
 * expect the input unchanged, followed by a silent tail. The last test feeds floats through
 * CAudioRig instead of a graph.
 */
#include "Tests/Support/InstalledPlugin.h"

#include <qedit.h>

#include <cmath>
#include <numeric>

#include "Tests/Support/FakeHost.h"
#include "Tests/Support/MemoryStream.h"
#include "Tests/Support/TempFolder.h"
#include "Tests/Support/WavFile.h"
#include "Tools/TestHost/AudioRig.h"

namespace {

using namespace Quarn::Testing;
using namespace QuarnExt::DXPlugin;
using namespace TestHost;

constexpr CLSID kWaveParser = {0xD51BD5A1, 0x7548, 0x11CF, {0xA5, 0x20, 0x00, 0x80, 0xC7, 0x7E, 0xF5, 0x8A}};
constexpr CLSID kSampleGrabber = {0xC1F400A0, 0x3F08, 0x11D3, {0x9F, 0x0B, 0x00, 0x60, 0x08, 0x03, 0x9E, 0x37}};
constexpr CLSID kNullRenderer = {0xC1F400A4, 0x3F08, 0x11D3, {0x9F, 0x0B, 0x00, 0x60, 0x08, 0x03, 0x9E, 0x37}};
constexpr LONG kTimeoutMs = 100'000;
// A low rate keeps the analyser's tail, which is measured in seconds, short.
constexpr DWORD kRate = 8000;

// Collects the audio that the sample grabber passes on. The lock is there because the callback
// comes on a streaming thread while a test may call Take on its own; Take also empties the store,
// so the next call returns just what came later.
class CRecorder : public TSimpleComObject<ISampleGrabberCB> {
public:
    STDMETHODIMP SampleCB(double, IMediaSample*) override { return E_NOTIMPL; }
    STDMETHODIMP BufferCB(double, BYTE* data, LONG size) override {
        const std::scoped_lock lock(m_lock);
        m_audio.append(reinterpret_cast<char*>(data), size);
        return S_OK;
    }

    std::string Take() {
        const std::scoped_lock lock(m_lock);
        return std::exchange(m_audio, {});
    }

private:
    std::mutex m_lock;
    std::string m_audio;
};

/// The system's own filters around the plug-in, without a clock, so that it runs as fast as it can.
class CFileGraph {
public:
    CFileGraph(const WAVEFORMATEX& format, const std::string& audio) {
        Check(CreateInstance(CLSID_FilterGraph, graph), "create a graph");
        TComPtr<IBaseFilter> source;
        const std::wstring path = ToWide(m_folder.Write("audio.wav", MakeWavFile(format, audio)));
        Check(graph->AddSourceFilter(path.c_str(), nullptr, source.GetAddressOf()), "open the file");

        const auto grabber = Create(kSampleGrabber);
        // The 1 selects BufferCB, so SampleCB need not be implemented.
        Check(Query<ISampleGrabber>(grabber.Get())->SetCallback(recorder.Get(), 1), "record");
        // The order is source, parser, plug-in, grabber, renderer, so the grabber records what the
        // plug-in puts out. Each filter is connected before the next is reached, because the
        // parser has no output pin until its input is connected.
        for (const auto& next : {Create(kWaveParser), plugin, grabber, Create(kNullRenderer)}) {
            Check(graph->AddFilter(next.Get(), nullptr), "add a filter");
            Check(graph->ConnectDirect(GetPin(*source.Get(), PINDIR_OUTPUT).Get(),
                                       GetPin(*next.Get(), PINDIR_INPUT).Get(), nullptr),
                  "connect a filter");
            source = next;
        }
        Query<IMediaFilter>(graph.Get())->SetSyncSource(nullptr);
        control = Query<IMediaControl>(graph.Get());
    }
    ~CFileGraph() { control->Stop(); }

    void Pause() {
        Check(control->Pause(), "pause");
        OAFilterState state;
        // Pause may return before the graph has arrived in that state; GetState waits for it, up
        // to the timeout.
        EXPECT_EQ(control->GetState(kTimeoutMs, &state), S_OK);
    }

    std::string RunToTheEnd() {
        Check(control->Run(), "run");
        LONG event = 0;
        TComPtr<IMediaEvent> events;
        graph->QueryInterface(IID_IMediaEvent, reinterpret_cast<void**>(events.GetAddressOf()));
        EXPECT_EQ(events->WaitForCompletion(kTimeoutMs, &event), S_OK);
        // Stopping first keeps the streaming threads from adding to the recording after it is
        // taken.
        control->Stop();
        return recorder->Take();
    }

private:
    static TComPtr<IBaseFilter> Create(REFCLSID classId) {
        TComPtr<IBaseFilter> filter;
        Check(CreateInstance(classId, filter), "create a filter");
        return filter;
    }

    // Declared ahead of the graph and so destroyed after it, when the filters have let go of the
    // file.
    const CTempFolder m_folder;

public:
    const TComPtr<CRecorder> recorder = MakeComObject<CRecorder>();
    const TComPtr<IBaseFilter> plugin = CreatePlugin();
    TComPtr<IGraphBuilder> graph;
    TComPtr<IMediaControl> control;
};

template <class Code>
std::string EveryCode() {
    // One entry for each value: 256 for BYTE, 65536 for WORD. The shift is done in int, so Code
    // must be narrower than that.
    std::vector<Code> codes(1 << 8 * sizeof(Code));
    std::iota(codes.begin(), codes.end(), 0);
    return ToBytes<Code>(codes);
}

/// Whether the output is the input followed by a tail of silence.
testing::AssertionResult IsFollowedBySilence(const std::string& output, const std::string& input, char silence) {
    if (!output.starts_with(input)) return testing::AssertionFailure() << "the audio changed";
    if (output.size() == input.size()) return testing::AssertionFailure() << "there is no tail";
    if (output.find_first_not_of(silence, input.size()) != output.npos) {
        return testing::AssertionFailure() << "the tail is not silent";
    }
    return testing::AssertionSuccess();
}

class Streaming : public CInstalledPlugin {};

TEST_F(Streaming, EveryPcmCodePassesUnchangedBypassedOrNot) {
    const struct {
        WORD bits;
        std::string audio;
        // 8-bit PCM is unsigned and rests at 0x80, 16-bit PCM is signed and rests at 0.
        char silence;
    } kWidths[] = {{8, EveryCode<BYTE>(), '\x80'}, {16, EveryCode<WORD>(), '\0'}};
    for (const auto& [bits, audio, silence] : kWidths) {
        for (const float bypass : {0, 1}) {
            CFileGraph graph(MakeWaveFormat(bits, 2, kRate), audio);
            Query<IMediaParams>(graph.plugin.Get())->SetParam(0, bypass);
            EXPECT_TRUE(IsFollowedBySilence(graph.RunToTheEnd(), audio, silence)) << bits << " bits, " << bypass;
        }
    }
}

TEST_F(Streaming, APausedGraphCanSaveSeekAndStop) {
    const std::string audio = EveryCode<WORD>();
    CFileGraph graph(MakeWaveFormat(16, 2, kRate), audio);
    graph.Pause();
    EXPECT_EQ(Query<IPersistStream>(graph.plugin.Get())->Save(MakeMemoryStream().Get(), TRUE), S_OK);
    EXPECT_EQ(graph.control->Stop(), S_OK);

    graph.Pause();
    // Drops what the recorder got before the seek.
    graph.recorder->Take();
    LONGLONG twoSeconds = 20'000'000;
    EXPECT_HRESULT_SUCCEEDED(
        Query<IMediaSeeking>(graph.graph.Get())
            ->SetPositions(&twoSeconds, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning));

    // Wine's null renderer goes on taking samples while it is paused, so some from before the jump may come first.
    const std::string output = graph.RunToTheEnd();
    // Two seconds at 8000 frames of 4 bytes are 64000 bytes, so the expected audio starts with
    // code 32000. Each code occurs once in the file, which makes the place unmistakable.
    const std::size_t target = 2 * kRate * 4;
    const std::size_t jump = output.rfind(audio.substr(target));
    ASSERT_NE(jump, output.npos);
    // Playing on would also put the right audio at the end, but straight after the frame that
    // precedes the target, codes 31998 and 31999.
    EXPECT_FALSE(output.substr(0, jump).ends_with(audio.substr(target - 4, 4))) << "it played on instead of jumping";
    EXPECT_TRUE(IsFollowedBySilence(output.substr(jump), audio.substr(target), '\0'));
}

TEST_F(Streaming, WithoutAnInputItEndsTheStreamItselfAndNeverHangsTheHost) {
    CFileGraph graph(MakeWaveFormat(16, 2, kRate), EveryCode<WORD>());
    const auto input = GetPin(*graph.plugin.Get(), PINDIR_INPUT);
    TComPtr<IPin> parser;
    input->ConnectedTo(parser.GetAddressOf());
    // Disconnect frees one pin at a time, so both ends of the connection need a call.
    graph.graph->Disconnect(parser.Get());
    graph.graph->Disconnect(input.Get());

    graph.Pause();
    EXPECT_EQ(graph.plugin->Stop(), S_OK) << "before the renderer that holds its thread";
    graph.control->Stop();
    // With an empty input the check asks for some output, all of it silent. The run completes only
    // if the plug-in sends the end of the stream.
    EXPECT_TRUE(IsFollowedBySilence(graph.RunToTheEnd(), "", '\0'));
}

TEST_F(Streaming, FloatsPassUnchangedEvenWhenTheyAreOddOrAllButSilent) {
    CAudioRig rig(CreatePlugin(), MakeWaveFormat(32, 2, 100));
    rig.Run();
    // Beyond full scale, not a number, infinite, negative zero and denormal: arithmetic on the way
    // could alter each of these.
    std::vector<float> samples = {0.1f, -7, NAN, INFINITY, -0.0f, 1e-42f};
    // Long enough for the analyser to stop listening.
    samples.resize(8 * CAudioRig::kBlockFrames, 1e-11f);
    const std::string audio = ToBytes<float>(samples);
    // Comparing bytes lets a NaN equal itself and tells -0 from 0, which comparing floats would
    // not.
    EXPECT_TRUE(rig.Process(audio) == audio);
}

}  // namespace
