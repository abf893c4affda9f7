#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Tests/Support/MemoryStream.h"
#include "Tests/Support/WavFile.h"
#include "Tools/TestHost/AudioClip.h"

// A filter's state as a host keeps it.

namespace Quarn::Testing {

inline const std::string kChunkVersion = TestHost::ToBytes<wchar_t>(std::wstring(L"00000000000 "));

/// Around the XML of a plug-in state's values.
inline std::string MakeChunk(const std::string& content) {
    const std::string text = R"(<?xml version="1.0" encoding="utf-8" ?><Preset>)" + content + "</Preset>" + '\0';
    return kChunkVersion + BytesOf(static_cast<std::int32_t>(text.size())) + text;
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
