#pragma once

#include "Quarn/Serialization/DataStream.h"

#include <optional>
#include <string>
#include <string_view>

namespace Quarn::Serialization {

/// Standard Base64, padded with "=" and without line breaks.
std::string EncodeBase64(ByteView bytes);

/// Nothing when the length is not a multiple of four. Characters outside the alphabet count as zero.
std::optional<ByteBlock> DecodeBase64(std::string_view text);

}  // namespace Quarn::Serialization
