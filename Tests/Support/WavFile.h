#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "QuarnExt/DXPlugin/Base/MediaType.h"

namespace Quarn::Testing {

/// The bytes of a value as it lies in memory.
template <class T>
std::string BytesOf(const T& value) {
    return {reinterpret_cast<const char*>(&value), sizeof value};
}

inline std::string MakeRiffChunk(const std::string& id, const std::string& body) {
    return id + BytesOf(static_cast<std::uint32_t>(body.size())) + body + std::string(body.size() % 2, '\0');
}

/// `otherChunks` go between the format and the audio.
inline std::string MakeWavFile(const WAVEFORMATEX& format, const std::string& audio,
                               const std::string& otherChunks = "") {
    return MakeRiffChunk("RIFF",
                         "WAVE" + MakeRiffChunk("fmt ", BytesOf(format)) + otherChunks + MakeRiffChunk("data", audio));
}

}  // namespace Quarn::Testing
