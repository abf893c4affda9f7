/*
 * Turns the bytes of a WAV file into a clip of whole stereo frames, or synthesizes such a clip
 * from a table of notes. Parsing reads the format chunk before the data chunk, because the block
 * alignment decides how much of the data is kept. Failures are phrased to start with "it" or
 * "its", so that LoadWav can complete them with the path.
 */
#include "Tools/TestHost/AudioClip.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <numbers>
#include <random>
#include <sstream>
#include <vector>

#include "Tools/TestHost/HostError.h"

namespace TestHost {

namespace {

constexpr size_t kRiffHeaderSize = 12;
constexpr size_t kChunkHeaderSize = 8;

/// What lies beyond the end of `bytes` reads as zeros.
template <class T>
T ReadAt(std::string_view bytes, size_t offset) {
    T value{};
    // `copy` shortens the count to what is left, but throws when the offset lies past the end,
    // hence the test.
    if (offset < bytes.size()) bytes.copy(reinterpret_cast<char*>(&value), sizeof value, offset);
    return value;
}

/// Empty when the file has no such chunk.
std::string_view FindChunk(std::string_view file, std::string_view id) {
    // Relies on ParseWav having checked the file's length, as `substr` throws when fewer than 12
    // bytes exist.
    for (auto rest = file.substr(kRiffHeaderSize); rest.size() >= kChunkHeaderSize;) {
        // The size field follows the id. `substr` cuts the body to the bytes present, which lets a
        // truncated data chunk through.
        const auto body = rest.substr(kChunkHeaderSize, ReadAt<std::uint32_t>(rest, id.size()));
        if (rest.starts_with(id)) return body;
        // Bodies are padded to an even length: one of 5 bytes advances by 8 + 5 + 1 = 14. The
        // minimum covers a last odd chunk without its padding byte.
        rest.remove_prefix(std::min(rest.size(), kChunkHeaderSize + body.size() + body.size() % 2));
    }
    return {};
}

WAVEFORMATEX ParseFormat(std::string_view chunk) {
    // A plain format chunk is shorter than this structure; its missing tail becomes zeros, and is
    // used only under the extensible tag.
    const auto stored = ReadAt<WAVEFORMATEXTENSIBLE>(chunk, 0);
    const WAVEFORMATEX& format = stored.Format;
    // An absent chunk gives a rate of 0, and the cast makes rates from 2^31 upwards negative.
    if (static_cast<int>(format.nSamplesPerSec) <= 0) throw CHostError("its format is missing or damaged");
    if (format.nChannels != 2) {
        throw CHostError("it is not stereo (channels: " + std::to_string(format.nChannels) + ")");
    }

    const WORD bits = format.wBitsPerSample;
    const DWORD tag = format.wFormatTag == WAVE_FORMAT_EXTENSIBLE ? stored.SubFormat.Data1 : format.wFormatTag;
    // Built from three stored fields only, so the file's own block alignment and byte rate are
    // dropped. Comparing tags then rejects a bit depth stored under the wrong encoding.
    const WAVEFORMATEX plain = QuarnExt::DXPlugin::MakeWaveFormat(bits, format.nChannels, format.nSamplesPerSec);
    if (tag != plain.wFormatTag || (bits != 8 && bits != 16 && bits != 32)) {
        throw CHostError("its samples are not 8- or 16-bit PCM or 32-bit floats");
    }
    return plain;
}

struct CNote {
    double frequency;
    double level;
    double angle;  ///< in degrees: 0 is the left, 90 the right, and beyond them the channels are in opposite phase
};

constexpr CNote kNotes[] = {{110.0, 0.85, 45}, {329.6, 0.55, 17}, {440.0, 0.65, 68}, {554.4, 0.35, 122},
                            {110.0, 0.80, 45}, {293.7, 0.50, 17}, {370.0, 0.60, 68}, {659.3, 0.30, 122}};

// The generator is shared by the notes, so the noise goes on from one to the next instead of
// repeating.
void AppendNote(const CNote& note, std::minstd_rand& random, std::vector<float>& samples) {
    // Integer division gives 5512 frames, so the eight notes make 44096 frames, just under a
    // second.
    constexpr int kFrames = kSampleRate / 8;
    constexpr double kAttackFrames = 100;
    constexpr double kPi = std::numbers::pi;
    // Each channel's own noise gives a source some width, as a room would.
    std::normal_distribution<double> noise(0, 0.02);

    // The cosine is the left gain and the sine the right: 45 degrees gives 0.71 for both, 122
    // gives -0.53 and 0.85.
    const double angle = note.angle * kPi / 180;
    for (int k = 0; k < kFrames; ++k) {
        // The rise over 100 frames and the fall to nearly zero at the last frame let notes, and
        // repeats of the clip, join without a click.
        const double envelope = note.level * std::min(1.0, k / kAttackFrames) * std::cos(kPi / 2 * k / kFrames);
        const double tone = std::sin(2 * kPi * note.frequency * k / kSampleRate);
        for (const double gain : {std::cos(angle), std::sin(angle)}) {
            samples.push_back(static_cast<float>(envelope * (gain * tone + noise(random))));
        }
    }
}

}  // namespace

CAudioClip ParseWav(std::string_view file) {
    if (file.size() < kRiffHeaderSize || !file.starts_with("RIFF") || !file.substr(8).starts_with("WAVE")) {
        throw CHostError("it is not a WAV file");
    }
    const WAVEFORMATEX format = ParseFormat(FindChunk(file, "fmt "));
    std::string_view audio = FindChunk(file, "data");
    // Drops an incomplete last frame: of 10 bytes of 16-bit stereo, at 4 a frame, 8 remain.
    audio.remove_suffix(audio.size() % format.nBlockAlign);
    if (audio.empty()) throw CHostError("it holds no audio");
    return {format, std::string(audio)};
}

CAudioClip LoadWav(const std::string& path) try {
    const std::ifstream file(path, std::ios::binary);
    if (!file) throw CHostError("it cannot be opened");
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return ParseWav(bytes.view());
} catch (const CHostError& error) {
    throw CHostError("cannot play " + path + ": " + error.what());
}

CAudioClip MakeDemoClip() {
    // The default seed makes the noise the same on every run.
    std::minstd_rand random;
    std::vector<float> samples;
    for (const CNote& note : kNotes) AppendNote(note, random, samples);
    return {kFloatStereo, ToBytes<float>(samples)};
}

}  // namespace TestHost
