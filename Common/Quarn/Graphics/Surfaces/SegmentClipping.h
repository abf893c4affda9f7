#pragma once

#include "Quarn/Graphics/Types.h"

namespace Quarn::Graphics {

/// Shortens a segment to the part between the centres of the box's outermost pixels. False, leaving the ends alone,
/// when there is no such part or a coordinate is not finite.
bool ClipSegment(C2DFloatPoint& from, C2DFloatPoint& to, const C2DRectangle& box);
bool ClipSegment(C2DPoint& from, C2DPoint& to, const C2DRectangle& box);

}  // namespace Quarn::Graphics
