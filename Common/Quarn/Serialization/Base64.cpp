#include "Quarn/Serialization/Base64.h"

#include <algorithm>

namespace Quarn::Serialization {

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kPadding = '=';

std::uint32_t DecodeCharacter(char character) {
    const std::size_t position = kAlphabet.find(character);
    return position == std::string_view::npos ? 0 : static_cast<std::uint32_t>(position);
}

}  // namespace

std::string EncodeBase64(ByteView bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t start = 0; start < bytes.size(); start += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - start);
        std::uint32_t bits = 0;
        for (std::size_t i = 0; i < 3; ++i) bits = bits << 8 | (i < count ? bytes[start + i] : 0);
        for (std::size_t i = 0; i < 4; ++i) text += i <= count ? kAlphabet[bits >> (18 - 6 * i) & 0x3F] : kPadding;
    }
    return text;
}

std::optional<ByteBlock> DecodeBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    ByteBlock bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (; !text.empty(); text.remove_prefix(4)) {
        std::uint32_t bits = 0;
        for (const char character : text.substr(0, 4)) bits = bits << 6 | DecodeCharacter(character);
        const int count = text[3] != kPadding ? 3 : text[2] != kPadding ? 2 : 1;
        for (int i = 0; i < count; ++i) bytes.push_back(static_cast<std::uint8_t>(bits >> (16 - 8 * i)));
    }
    return bytes;
}

}  // namespace Quarn::Serialization
