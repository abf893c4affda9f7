#pragma once

#include "Quarn/Core/Numeric.h"

namespace Quarn::DataModel::GUIWidgets {

/// Which of the frames, items or pixels from 0 to `last` is nearest to a position.
constexpr int PositionToIndex(float position, int last) {
    return Core::SaturateToInt(position * static_cast<float>(last) + 0.5f);
}

/// The other way round; 0 when there is only one.
constexpr float IndexToPosition(int index, int last) {
    return last > 0 ? static_cast<float>(index) / static_cast<float>(last) : 0.0f;
}

}  // namespace Quarn::DataModel::GUIWidgets
