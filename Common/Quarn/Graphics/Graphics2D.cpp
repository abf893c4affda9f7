/*
 * Stores a size with negatives raised to 0, so -5 x 20 becomes 0 x 20, then notifies.
 */
#include "Quarn/Graphics/Graphics2D.h"

#include <algorithm>

namespace Quarn::Graphics {

void C2DGraphicsBase::SetSize(const C2DSize& size) {
    if (size == m_size) return;
    m_size = {std::max(size.width, 0), std::max(size.height, 0)};
    m_sizeChanged.Notify();
}

}  // namespace Quarn::Graphics
