#pragma once

#include <memory>

#include "Quarn/Graphics/Color.h"
#include "Quarn/Graphics/Font.h"

namespace Quarn::GUI {
class ILightWidget;
class IWidget;
class I3DObject;
}  // namespace Quarn::GUI

namespace Quarn::Layout {
class CTableLayoutCell;
class IGroupLayoutCell;
class ILayoutCell;
class ITableLayoutRow;
}  // namespace Quarn::Layout

namespace Quarn::SkinEngine {

class CSkinReportQueue;
class CSkinUICollectionItemFactory;
class ISkinWidgetOpenList;

/// The system's font for dialogs, neither bold nor underlined.
Graphics::CSharedFont GetDefaultSkinFont();

/// What an element inherits from those around it. Any of the pointers may be null.
struct SElementScope {
    Layout::IGroupLayoutCell* group = nullptr;
    Layout::CTableLayoutCell* table = nullptr;
    GUI::IWidget* nativeParent = nullptr;
    GUI::ILightWidget* lightParent = nullptr;
    GUI::I3DObject* parent3D = nullptr;
    Graphics::CSharedFont font = GetDefaultSkinFont();
    Graphics::CRGBColor textColor = Graphics::kBlack;
    /// The cells that hold `group`, itself included.
    int depth = 0;
};

/// The cell and the row behind which new ones go in a scope's group and table. Null is the front.
struct SInsertionPoint {
    Layout::ILayoutCell* cell = nullptr;
    Layout::ITableLayoutRow* row = nullptr;

    bool operator==(const SInsertionPoint&) const = default;
};

/// A place in a skin, at which the items of a collection go on building long after the skin was parsed.
struct CHandlerState {
    SElementScope scope = {};
    SInsertionPoint insertionPoint = {};
    /// If set, the place is behind whichever items this collection has by then, and not at `insertionPoint`.
    const CSkinUICollectionItemFactory* precedingCollection = nullptr;
    /// The widget whose element closed last, if it has a window: the next window goes directly above it.
    GUI::IWidget* previousNative = nullptr;

    CSkinReportQueue* reports = nullptr;
    /// Without it every widget gets a window of its own.
    bool lightWidgets = true;
    /// That of the skin or item around the place, for as long as it is being built.
    std::weak_ptr<ISkinWidgetOpenList> openList = {};
};

}  // namespace Quarn::SkinEngine
