#pragma once

#include <cstdint>

#include "Quarn/GUI/LightWidgets/ILightWidget.h"

namespace Quarn::SkinEngine {

/// What the first paint of a laid out tree of light widgets costs, in units of a load's budget (`LoadWeights`): for
/// each widget, the pixels of it that its ancestors let through, copied or blended; what a translucent or buffered
/// widget and a stretched picture draw into what they keep; the tiles that a tiled picture lays; and each pair of
/// children of one parent that overlap, which each paint and invalidation of one looks over. What the window
/// keeps is bounded by its allowance, and is modelled so: past it, the tiles are the picture's own. What an opaque
/// widget hides wholly is left out, as the paint leaves it out (`GUI::CPaintCover`): a later paint that shows it draws
/// it then. Loops over the tree, however deep. Of the overlapping pairs, `prepaid` were paid for as the widgets were
/// built: only those counted past them are. [GUI thread]
std::uint64_t MeasurePaintCost(const GUI::ILightWidget& root, std::uint64_t prepaid = 0);

}  // namespace Quarn::SkinEngine
