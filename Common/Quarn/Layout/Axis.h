#pragma once

#include <cstdint>
#include <optional>

#include "Quarn/Core/Geometry.h"
#include "Quarn/Core/Numeric.h"
#include "Quarn/Layout/LayoutOptions.h"

// What lets rows, columns, stacks and tables share their arithmetic between the two directions.

namespace Quarn::Layout {

/// Skins choose their numbers freely, so lengths are summed wide and cut to a coordinate at the end.
using Length = std::int64_t;

enum class EAxis { Horizontal, Vertical };
inline constexpr EAxis kAxes[] = {EAxis::Horizontal, EAxis::Vertical};

/// Either `EHAlign` or `EVAlign`. A value outside them aligns like `Start`.
enum class EAxisAlign { Start, Center, End };

/// One direction of a child's options.
struct CAxisOptions {
    EAxisAlign align;
    std::optional<int> position;
    float ratio;
};

inline CAxisOptions Along(EAxis axis, const CLayoutOptions& options) {
    const auto given = [](bool isGiven, int position) { return isGiven ? std::optional(position) : std::nullopt; };
    if (axis == EAxis::Horizontal) {
        return {static_cast<EAxisAlign>(options.GetHAlign()), given(options.HasHPosition(), options.GetHPosition()),
                options.GetWidthRatio()};
    }
    return {static_cast<EAxisAlign>(options.GetVAlign()), given(options.HasVPosition(), options.GetVPosition()),
            options.GetHeightRatio()};
}

constexpr Length Along(EAxis axis, const Core::C2DSize& size) {
    return axis == EAxis::Horizontal ? size.width : size.height;
}

constexpr Length Along(EAxis axis, const Core::C2DPoint& point) {
    return axis == EAxis::Horizontal ? point.x : point.y;
}

constexpr void SetAlong(EAxis axis, Core::C2DSize& size, Length length) {
    (axis == EAxis::Horizontal ? size.width : size.height) = Core::ToCoordinate(length);
}

constexpr void SetAlong(EAxis axis, Core::C2DPoint& point, Length offset) {
    (axis == EAxis::Horizontal ? point.x : point.y) = Core::ToCoordinate(offset);
}

/// How much of the spare length, which may be negative, lies before an item.
constexpr Length GetLeadingSpace(EAxisAlign align, Length spare) {
    switch (align) {
        case EAxisAlign::Center: return spare / 2;
        case EAxisAlign::End: return spare;
        default: return 0;
    }
}

constexpr bool IsRatioSet(float ratio) { return ratio >= 0.0f; }

/// In single precision and truncated: the geometry of existing skins rests on it.
constexpr int ApplyRatio(float ratio, Length length) { return Core::SaturateToInt(static_cast<float>(length) * ratio); }

}  // namespace Quarn::Layout
