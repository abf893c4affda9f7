#pragma once

#include "Quarn/GUI/CursorCache.h"
#include "Quarn/Graphics/GraphicResourcesManager.h"

namespace Quarn::GUI {

/// What all the editors of the process share, so that two instances on one thread load a skin's pictures once, and
/// every editor loads a cursor file once. Made at its first use and kept until the process ends. [any thread: its
/// pictures say how]
class CResourcesManager {
public:
    static CResourcesManager& Instance() {
        static CResourcesManager instance;
        return instance;
    }

    Graphics::CGraphicResourcesManager& GetGraphicResources() { return m_graphics; }
    CCursorCache& GetCursors() { return m_cursors; }

    /// Forgets everything, or only what no widget holds any more.
    void Clear(bool all) {
        m_graphics.Clear(all);
        m_cursors.Clear(all);
    }

private:
    CResourcesManager() = default;

    Graphics::CGraphicResourcesManager m_graphics;
    CCursorCache m_cursors;
};

}  // namespace Quarn::GUI
