#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Tests/Support/MemoryStream.h"
#include "Tests/Support/Mutations.h"
#include "Tests/Support/WavFile.h"
#include "Tools/TestHost/AudioClip.h"

// A filter's state as a host keeps it.

namespace Quarn::Testing {

inline const std::string kChunkVersion = TestHost::ToBytes<wchar_t>(std::wstring(L"00000000000 "));

/// Around text that ends in NUL.
inline std::string FrameChunk(const std::string& text) {
    return kChunkVersion + BytesOf(static_cast<std::int32_t>(text.size())) + text;
}

/// Around the XML of a plug-in state's values.
inline std::string MakeChunk(const std::string& content) {
    return FrameChunk(R"(<?xml version="1.0" encoding="utf-8" ?><Preset>)" + content + "</Preset>" + '\0');
}

/// Damaged copies of a chunk: half of them damaged anywhere, half with damaged text in a sound frame.
inline std::vector<std::string> MutateChunk(const std::string& chunk, int count, unsigned seed) {
    std::vector<std::string> mutants = Mutate(chunk, count / 2, seed);
    const std::string text = chunk.substr(kChunkVersion.size() + sizeof(std::int32_t));
    for (const std::string& damaged : Mutate(text, count - count / 2, seed + 1)) mutants.push_back(FrameChunk(damaged));
    return mutants;
}

inline HRESULT LoadChunk(IUnknown& filter, std::string_view chunk) {
    return QuarnExt::DXPlugin::Query<IPersistStream>(&filter)->Load(MakeMemoryStream(chunk).Get());
}

inline std::string SaveChunk(IUnknown& filter) {
    const auto stream = MakeMemoryStream();
    EXPECT_EQ(QuarnExt::DXPlugin::Query<IPersistStream>(&filter)->Save(stream.Get(), TRUE), S_OK);
    return GetStreamBytes(*stream.Get());
}

}  // namespace Quarn::Testing
