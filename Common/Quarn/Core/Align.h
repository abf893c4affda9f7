/*
 * Names horizontal and vertical placements, counted from 0 at left or top.
 */
#pragma once

namespace Quarn::Core::Align {

enum class EHAlign { Left, Center, Right };
enum class EVAlign { Top, Center, Bottom };

}  // namespace Quarn::Core::Align
