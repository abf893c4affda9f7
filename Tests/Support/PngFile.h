#pragma once

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Quarn/Graphics/Bitmap.h"

namespace Quarn::Testing {

/// Writes a PNG file from pixels in one of libpng's simplified formats, top row first.
inline bool WritePng(const std::string& path, const Core::C2DSize& size, png_uint_32 format, const void* pixels) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(size.width);
    image.height = static_cast<png_uint_32>(size.height);
    image.format = format;
    return png_image_write_to_file(&image, path.c_str(), 0, pixels, 0, nullptr) != 0;
}

/// Writes a PNG file from 0xAARRGGBB values that are not premultiplied, top row first.
inline bool WritePng(const std::string& path, const Core::C2DSize& size, const std::vector<std::uint32_t>& pixels) {
    return WritePng(path, size, PNG_FORMAT_BGRA, pixels.data());
}

/// Opaque pixels of colours that do not repeat, which no encoder packs much.
inline std::vector<std::uint32_t> MakeNoise(std::size_t count) {
    std::vector<std::uint32_t> pixels(count);
    std::uint32_t state = 1;
    for (std::uint32_t& pixel : pixels) pixel = 0xFF000000 | ((state = state * 1664525 + 1013904223) >> 8);
    return pixels;
}

/// Saves the colours of a DIB section, without its alpha.
inline bool SavePng(const std::string& path, const Graphics::IBitmap& bitmap) {
    const auto access = bitmap.CreateConstDIBPixelAccess();
    if (!access) return false;
    const Core::C2DSize size = bitmap.GetSize();
    std::vector<Graphics::CRGBColor> pixels;
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) pixels.push_back(access->GetPixel({x, y}));
    }
    return WritePng(path, size, PNG_FORMAT_RGB, pixels.data());
}

}  // namespace Quarn::Testing
