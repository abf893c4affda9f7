#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "Quarn/Graphics/BitmapOperations.h"

namespace Quarn::Core {

inline void PrintTo(const C2DPoint& point, std::ostream* out) { *out << '(' << point.x << ", " << point.y << ')'; }
inline void PrintTo(const C2DSize& size, std::ostream* out) { *out << size.width << " x " << size.height; }
inline void PrintTo(const C2DRectangle& rectangle, std::ostream* out) {
    *out << rectangle.width << " x " << rectangle.height << " at (" << rectangle.x << ", " << rectangle.y << ')';
}

}  // namespace Quarn::Core

namespace Quarn::Graphics {

inline void PrintTo(const CRGBColor& color, std::ostream* out) {
    *out << "rgb(" << +color.red << ", " << +color.green << ", " << +color.blue << ')';
}

}  // namespace Quarn::Graphics

namespace Quarn::Testing {

inline constexpr Graphics::CRGBColor kRed{255, 0, 0};
inline constexpr Graphics::CRGBColor kGreen{0, 255, 0};
inline constexpr Graphics::CRGBColor kBlue{0, 0, 255};

/// A real DIB section, transparent black at first, with a surface on it and ways to read what was drawn. Positions are
/// device pixels, whatever the surface's origin.
class CCanvas {
public:
    CCanvas(int width, int height, int bitsPerPixel = 32)
        : m_bitmap(bitsPerPixel, {width, height}), m_surface(m_bitmap.CreateDrawSurface()) {}

    Graphics::IDrawSurface& GetSurface() { return *m_surface; }
    Graphics::IBitmap& GetBitmap() { return m_bitmap; }

    void Fill(const Graphics::CRGBColor& color) {
        m_surface->SetFillColor(color);
        m_surface->FillRectangle(m_surface->GetClipRect());
    }

    Graphics::CRGBColor GetColor(int x, int y) const { return Graphics::GetBitmapPixel(m_bitmap, {x, y}); }

    /// The stored value, as a little-endian number: 0xAARRGGBB at 32 bits.
    std::uint32_t GetRawPixel(int x, int y) const {
        const auto [width, height] = m_bitmap.GetSize();
        const int bytes = m_bitmap.GetBitsPerPixel() / 8;
        const int stride = (width * bytes + 3) & ~3;
        const auto* pixel = static_cast<const std::uint8_t*>(m_bitmap.GetConstBits()) + (height - 1 - y) * stride;
        std::uint32_t value = 0;
        for (int i = 0; i < bytes; ++i) value |= std::uint32_t{pixel[x * bytes + i]} << 8 * i;
        return value;
    }

    /// Every stored value as `GetRawPixel` gives it, row by row from the top.
    std::vector<std::uint32_t> GetRawPixels() const {
        const auto [width, height] = m_bitmap.GetSize();
        const int bytes = m_bitmap.GetBitsPerPixel() / 8;
        const int stride = (width * bytes + 3) & ~3;
        const auto* bits = static_cast<const std::uint8_t*>(m_bitmap.GetConstBits());
        std::vector<std::uint32_t> values;
        values.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* row = bits + (height - 1 - y) * stride;
            for (int x = 0; x < width; ++x) {
                std::uint32_t value = 0;
                for (int i = 0; i < bytes; ++i) value |= std::uint32_t{row[x * bytes + i]} << 8 * i;
                values.push_back(value);
            }
        }
        return values;
    }

    /// The pixels whose colour satisfies the predicate, row by row.
    template <class Predicate>
    std::vector<Core::C2DPoint> FindPixels(Predicate matches) const {
        const auto [width, height] = m_bitmap.GetSize();
        const auto access = m_bitmap.CreateConstDIBPixelAccess();
        std::vector<Core::C2DPoint> points;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (matches(access->GetPixel({x, y}))) points.push_back({x, y});
            }
        }
        return points;
    }

    std::vector<Core::C2DPoint> GetPaintedPixels(const Graphics::CRGBColor& background = Graphics::kBlack) const {
        return FindPixels([&](const Graphics::CRGBColor& color) { return color != background; });
    }

    int CountPixels(const Graphics::CRGBColor& wanted) const {
        return static_cast<int>(FindPixels([&](const Graphics::CRGBColor& color) { return color == wanted; }).size());
    }

    /// The box around everything that differs from the background; all zeros when nothing does.
    Core::C2DRectangle GetPaintedBounds(const Graphics::CRGBColor& background = Graphics::kBlack) const {
        const auto points = GetPaintedPixels(background);
        if (points.empty()) return {};
        const auto [left, right] = std::ranges::minmax(points, {}, &Core::C2DPoint::x);
        return {Core::C2DPoint{left.x, points.front().y}, Core::C2DPoint{right.x, points.back().y}};
    }

    /// The picture as rows of letters: '.' is black, 'W', 'R', 'G' and 'B' the pure colours, '?' any other.
    std::vector<std::string> GetRows() const {
        const auto [width, height] = m_bitmap.GetSize();
        std::vector<std::string> rows(static_cast<std::size_t>(height));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) rows[static_cast<std::size_t>(y)] += ToLetter(GetColor(x, y));
        }
        return rows;
    }

    static Graphics::CRGBColor FromLetter(char letter) {
        switch (letter) {
            case 'W': return Graphics::kWhite;
            case 'R': return kRed;
            case 'G': return kGreen;
            case 'B': return kBlue;
            default: return Graphics::kBlack;
        }
    }

private:
    static char ToLetter(const Graphics::CRGBColor& color) {
        for (const char letter : {'.', 'W', 'R', 'G', 'B'}) {
            if (FromLetter(letter) == color) return letter;
        }
        return '?';
    }

    Graphics::CDIBBitmap m_bitmap;
    std::unique_ptr<Graphics::IDrawSurface> m_surface;
};

/// A 32-bit bitmap from rows of the canvas's letters. '.' is transparent, the others are opaque.
inline std::unique_ptr<Graphics::ISharedBitmap> MakeBitmap(const std::vector<std::string>& rows) {
    const Core::C2DSize size{static_cast<int>(rows.front().size()), static_cast<int>(rows.size())};
    auto bitmap = std::make_unique<Graphics::CDIBBitmap>(32, size);
    const auto access = bitmap->CreateDIBPixelAccess();
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            const char letter = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            if (letter != '.') access->SetPixel({x, y}, CCanvas::FromLetter(letter));
        }
    }
    return bitmap;
}

inline std::unique_ptr<Graphics::ISharedImage> MakeImage(const std::vector<std::string>& rows) {
    return MakeBitmap(rows)->CreateSharedImage();
}

/// An image of one premultiplied 0xAARRGGBB value.
inline std::unique_ptr<Graphics::ISharedImage> MakeSolidImage(const Core::C2DSize& size, std::uint32_t pixel) {
    const Graphics::CDIBBitmap bitmap(32, size);
    std::ranges::fill(Graphics::GetPixels32(bitmap.GetHandle()), pixel);
    return bitmap.CreateSharedImage();
}

}  // namespace Quarn::Testing
