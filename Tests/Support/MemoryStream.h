#pragma once

#include <string>
#include <string_view>

#include "QuarnExt/DXPlugin/Base/Com.h"

namespace Quarn::Testing {

/// A COM stream that holds these bytes, positioned at its start.
inline QuarnExt::DXPlugin::TComPtr<IStream> MakeMemoryStream(std::string_view bytes = {}) {
    QuarnExt::DXPlugin::TComPtr<IStream> stream;
    CreateStreamOnHGlobal(nullptr, TRUE, stream.GetAddressOf());
    if (!bytes.empty()) stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), nullptr);
    stream->Seek({}, STREAM_SEEK_SET, nullptr);
    return stream;
}

/// All that the stream holds. Leaves it at its end.
inline std::string GetStreamBytes(IStream& stream) {
    ULARGE_INTEGER size{};
    stream.Seek({}, STREAM_SEEK_END, &size);
    stream.Seek({}, STREAM_SEEK_SET, nullptr);
    std::string bytes(size.LowPart, '\0');
    stream.Read(bytes.data(), size.LowPart, nullptr);
    return bytes;
}

}  // namespace Quarn::Testing
