/*
 * Reads an installed font's bytes through a device context and renames it in memory.
 */
#pragma once

#include <string>
#include <string_view>

#include "Quarn/Graphics/Font.h"
#include "Quarn/Graphics/Gdi.h"
#include "Tests/Support/Canvas.h"

namespace Quarn::Testing {

inline constexpr const char* kOwnFace = "Xiberation Sans";

/// An installed font under that name: the system would ignore a mere copy.
inline std::string MakeFontFile() {
    Graphics::CSharedFont font;
    font.SetFaceName("Liberation Sans");
    CCanvas canvas(1, 1);
    const HDC dc = canvas.GetSurface().GetDC();
    const Graphics::CScopedSelection selection(dc, font.GetHandle());
    std::string bytes(GetFontData(dc, 0, 0, nullptr, 0), '\0');
    GetFontData(dc, 0, 0, bytes.data(), static_cast<DWORD>(bytes.size()));

    using namespace std::string_view_literals;
    // The name occurs in one-byte and in UTF-16 text; the `sv` suffix keeps the embedded zeros.
    // Overwriting one letter leaves every length and offset intact, and ends the search, as
    // "Xiber" no longer matches.
    for (const std::string_view name : {"Liber"sv, "L\0i\0b\0e\0r"sv}) {
        for (std::size_t at = bytes.find(name); at != std::string::npos; at = bytes.find(name, at)) bytes[at] = 'X';
    }
    return bytes;
}

}  // namespace Quarn::Testing
