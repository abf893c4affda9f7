#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "Quarn/SkinEngine/Model/CollectionItemFactory.h"
#include "Quarn/SkinEngine/UI/HandlerState.h"
#include "Quarn/SkinEngine/UI/ISkinUI.h"

namespace Quarn::GUI {
class CResourcesManager;
}

namespace Quarn::SkinEngine {

/// Builds items that hold widgets, one after the other where the collection's element stood. An item with errors of its
/// own adds a report to those of the window. [GUI thread]
class CSkinUICollectionItemFactory : public CRecordedItemFactory {
public:
    /// `owner` is the window's skin UI, and `container` the one that the element is part of. All three are borrowed.
    CSkinUICollectionItemFactory(ISkinUI& owner, ISkinUI& container, SRecordedContent content,
                                 GUI::CResourcesManager& resources, const CHandlerState& state);

    /// Where the state's place is now, with the items that the collections before it have.
    static SInsertionPoint FindInsertionPoint(const CHandlerState& state);

    /// The layout waits from the first until the second. Items grown into a window on the screen, outside a load, are
    /// painted as soon as they are laid out: the second charges that paint to the resize, measured as a load's first
    /// paint is (`MeasurePaintCost`), past what the window's paint cost before the first.
    void BeginResize(int delta) override;
    void EndResize(int delta) override;
    void DestroyItem(int index) override;

protected:
    std::unique_ptr<ISkinCollectionItem> BuildItem(const SItemParse& parse) override;

private:
    ISkinUI& m_owner;
    GUI::CResourcesManager& m_resources;
    std::vector<CHandlerState> m_states;  // where each item starts, and where the next one would
    Layout::IGroupLayoutCell* m_group;    // null once the container is disconnected: it may then die before we do
    bool m_wasAutoUpdating = false;
    std::optional<std::uint64_t> m_paintBefore;  // of the window, while an outermost resize grows it on the screen
    Core::CScopedListener m_containerListener;
};

}  // namespace Quarn::SkinEngine
