#pragma once

#include "Quarn/Core/Align.h"

namespace Quarn::Graphics {

/// How a text is laid out in a rectangle.
struct CTextFormat {
    bool singleLine = false;
    bool wordBreak = false;
    Core::Align::EVAlign vAlign = Core::Align::EVAlign::Top;  ///< The system honours it for a single line only.
    Core::Align::EHAlign hAlign = Core::Align::EHAlign::Left;

    constexpr bool operator==(const CTextFormat&) const = default;
};

}  // namespace Quarn::Graphics
