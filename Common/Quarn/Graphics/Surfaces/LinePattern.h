#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>

#include "Quarn/Graphics/DrawSurface.h"

namespace Quarn::Graphics {

/// The pixels that a one-pixel pen of a style covers, counted along a line's longer axis from its start: the dashes
/// that GDI draws, so that a line looks the same on every surface.
class CLinePattern {
public:
    constexpr CLinePattern() : CLinePattern(ELineStyle::Solid) {}
    constexpr explicit CLinePattern(ELineStyle style) : m_covered(GetCoveredSteps(style)) {}

    constexpr bool IsSolid() const { return m_covered == kAllSteps; }
    /// Whether the pixel that many steps from the start is drawn. `step` is not negative.
    constexpr bool Covers(std::int64_t step) const { return (m_covered >> step % kPeriod & 1) != 0; }

private:
    static constexpr int kPeriod = 24;
    static constexpr std::uint32_t kAllSteps = (1u << kPeriod) - 1;

    /// One bit for each step of a period, from runs of pixels that are alternately drawn and skipped.
    static constexpr std::uint32_t MakeSteps(std::initializer_list<int> runs) {
        std::uint32_t steps = 0;
        int next = 0;
        bool drawn = true;
        while (next < kPeriod) {
            for (const int run : runs) {
                for (int i = 0; i < run && next < kPeriod; ++i, ++next) steps |= std::uint32_t{drawn} << next;
                drawn = !drawn;
            }
        }
        return steps;
    }

    static constexpr std::uint32_t GetCoveredSteps(ELineStyle style) {
        switch (style) {
            case ELineStyle::Dash: return MakeSteps({18, 6});
            case ELineStyle::Dot: return MakeSteps({3, 3});
            case ELineStyle::DashDot: return MakeSteps({9, 6, 3, 6});
            case ELineStyle::DashDotDot: return MakeSteps({9, 3, 3, 3, 3, 3});
            default: return kAllSteps;
        }
    }

    std::uint32_t m_covered;
};

/// How the lines of a `TRasteriser` look besides their colour.
struct CLineLook {
    CLinePattern pattern;
    /// What fills the gaps of a pattern, as GDI's opaque background mode does; nothing when empty.
    std::optional<CRGBColor> gapColor;
};

}  // namespace Quarn::Graphics
