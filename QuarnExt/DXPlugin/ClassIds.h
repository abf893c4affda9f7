#pragma once

#include "QuarnExt/DXPlugin/Base/Com.h"

namespace QuarnExt::DXPlugin {

/// Hosts store this id in their projects: never change it.
inline constexpr CLSID kFilterClassId = {0x7C3E5B92, 0x41D6, 0x4A8F, {0x9B, 0x27, 0xE6, 0x0D, 0x54, 0xA1, 0xC8, 0x3F}};
inline constexpr CLSID kPageClassId = {0x2F9A06D4, 0xB873, 0x4C15, {0xA4, 0x6E, 0x31, 0xDB, 0x7F, 0x90, 0x25, 0xC6}};

inline constexpr const wchar_t* kInputPinName = L"Input";
inline constexpr const wchar_t* kOutputPinName = L"Output";

}  // namespace QuarnExt::DXPlugin
