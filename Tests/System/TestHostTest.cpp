/*
 * Tests how the test host reads WAV files, including damaged and unsuitable ones, and that its
 * player repeats a clip through the plug-in. The reader is tested on bytes in memory, apart from
 * the one case of an absent file.
 */
#include <gmock/gmock.h>

#include "Tests/Support/FakeHost.h"
#include "Tests/Support/InstalledPlugin.h"
#include "Tests/Support/WavFile.h"
#include "Tests/Support/Windows.h"
#include "Tools/TestHost/Player.h"

namespace TestHost {
namespace {

using namespace Quarn::Testing;
using QuarnExt::DXPlugin::MakeWaveFormat;

constexpr WAVEFORMATEX k16Bit = MakeWaveFormat(16, 2, 48000);

TEST(WavFile, SkipsOtherChunksAndPlaysACutOffFileAsFarAsItGoes) {
    std::string file = MakeWavFile(k16Bit, "aaaabbbbcccc", MakeRiffChunk("LIST", "odd"));
    // Leaves 11 of the 12 bytes of audio. A frame takes 4, so two whole frames remain and the rest
    // is dropped.
    file.pop_back();
    const CAudioClip clip = ParseWav(file);
    EXPECT_EQ(BytesOf(clip.format), BytesOf(k16Bit));
    EXPECT_EQ(clip.bytes, "aaaabbbb");
}

TEST(WavFile, SaysWhyAFileCannotBePlayed) {
    const std::pair<std::string, const char*> kCases[] = {
        {"RIFF", "not a WAV file"},
        {MakeRiffChunk("RIFF", "WAVEjunk\xFF\xFF\xFF\xFF"), "format is missing"},
        {MakeWavFile(MakeWaveFormat(16, 1, 44100), "aaaa"), "not stereo"},
        {MakeWavFile(MakeWaveFormat(24, 2, 44100), "aaaaaa"), "not 8- or 16-bit PCM"},
        {MakeWavFile(k16Bit, "aa"), "no audio"},
    };
    for (const auto& [file, reason] : kCases) {
        EXPECT_THAT([&] { ParseWav(file); }, testing::ThrowsMessage<CHostError>(testing::HasSubstr(reason)));
    }
    EXPECT_THAT([] { LoadWav("absent.wav"); },
                testing::ThrowsMessage<CHostError>(testing::StrEq("cannot play absent.wav: it cannot be opened")));
}

class Player : public CInstalledPlugin {};

TEST_F(Player, LoopsItsClipThroughThePlugin) {
    const auto plugin = CreatePlugin();
    constexpr DWORD kGain = 7;
    // The gain jumps to 6 at 0.1 s. The clip's 400 bytes are 100 frames, about 2 ms at 48000 Hz,
    // so the player must repeat it some 48 times to get there.
    AddSegment(plugin.Get(), kGain, {1'000'000, 2'000'000, 6, 6, MP_CURVE_JUMP, 0});
    const CPlayer player(plugin, {k16Bit, std::string(400, 'a')});
    EXPECT_TRUE(PumpUntil([&] { return GetParam(plugin.Get(), kGain) == 6; }));
    player.CheckPlaying();
}

}  // namespace
}  // namespace TestHost
