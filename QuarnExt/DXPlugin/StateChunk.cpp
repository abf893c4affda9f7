/*
 * Turns a plug-in's state into a length-prefixed chunk of XML on a stream, and back. Writing
 * serializes into a document, prints it as text and sends the length ahead of the bytes; reading
 * takes them in the same order and hands the parsed document to the state. The size bound prints
 * the state anew to measure it.
 */
#include "QuarnExt/DXPlugin/StateChunk.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "Quarn/Audio/Plugin/PluginState.h"
#include "Quarn/Serialization/XmlDataObject.h"
#include "QuarnExt/DXPlugin/Base/PersistStream.h"

namespace QuarnExt::DXPlugin {

using namespace Quarn::Serialization;
using Quarn::Audio::Plugin::kPresetRootName;

namespace {

using Length = std::int32_t;

/// With its terminator.
std::optional<std::string> ToText(const ISerialize& state) {
    CXmlDataObject document(kPresetRootName);
    Quarn::Core::CCharString text;
    if (!state.Serialize(document) || !document.SaveToString(text)) return std::nullopt;
    // The terminator counts towards the size, so the length written is at least 1 and ReadText can
    // refuse 0.
    return std::string(text.View()) + '\0';
}

std::optional<std::string> ReadText(IStream& stream) {
    Length length = 0;
    if (FAILED(ReadExactly(stream, &length, sizeof length)) || length <= 0) return std::nullopt;

    // In steps, so that a damaged length costs no more memory than the stream has bytes.
    constexpr Length kStep = 0x10000;
    std::string text;
    // The last step may take left below zero: 70000 reads 65536 bytes, then 4464.
    for (Length left = length; left > 0; left -= kStep) {
        const size_t done = text.size();
        const Length count = std::min(left, kStep);
        text.resize(done + count);
        if (FAILED(ReadExactly(stream, text.data() + done, count))) return std::nullopt;
    }
    return text;
}

}  // namespace

HRESULT WriteStateChunk(const ISerialize& state, IStream& stream) {
    const auto text = ToText(state);
    if (!text) return E_FAIL;
    const auto length = static_cast<Length>(text->size());
    const bool written = SUCCEEDED(WriteExactly(stream, &length, sizeof length)) &&
                         SUCCEEDED(WriteExactly(stream, text->data(), length));
    return written ? S_OK : E_FAIL;
}

HRESULT ReadStateChunk(IDeSerialize& state, IStream& stream) try {
    const auto text = ReadText(stream);
    CXmlDataObject document(kPresetRootName);
    return text && document.LoadFromBuffer(text->data(), text->size()) && state.DeSerialize(document) ? S_OK : E_FAIL;
} catch (const std::bad_alloc&) {
    // ReadText grows its string as the bytes arrive; a failed allocation there ends like a short
    // stream.
    return E_FAIL;
}

int GetStateChunkSizeBound(const ISerialize& state) {
    const auto text = ToText(state);
    // For 100 bytes of text: 4 + 300 / 2 = 154.
    return text ? static_cast<int>(sizeof(Length) + 3 * text->size() / 2) : 0;
}

}  // namespace QuarnExt::DXPlugin
