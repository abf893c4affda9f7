#pragma once

#include <string>
#include <string_view>

#include "Quarn/Graphics/Font.h"
#include "Quarn/Graphics/Gdi.h"
#include "Tests/Support/Canvas.h"

namespace Quarn::Testing {

inline constexpr const char* kOwnFace = "Xahoma";

/// An installed font under that name: the system would ignore a mere copy.
inline std::string MakeFontFile() {
    Graphics::CSharedFont font;
    font.SetFaceName("Tahoma");
    CCanvas canvas(1, 1);
    const HDC dc = canvas.GetSurface().GetDC();
    const Graphics::CScopedSelection selection(dc, font.GetHandle());
    std::string bytes(GetFontData(dc, 0, 0, nullptr, 0), '\0');
    GetFontData(dc, 0, 0, bytes.data(), static_cast<DWORD>(bytes.size()));

    using namespace std::string_view_literals;
    for (const std::string_view name : {"Tahoma"sv, "T\0a\0h\0o\0m\0a"sv}) {
        for (std::size_t at = bytes.find(name); at != std::string::npos; at = bytes.find(name, at)) bytes[at] = 'X';
    }
    return bytes;
}

}  // namespace Quarn::Testing
