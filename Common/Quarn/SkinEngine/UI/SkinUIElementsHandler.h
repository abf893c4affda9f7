#pragma once

#include <unordered_map>
#include <vector>

#include "Quarn/DataModel/CaptureValueWrapper.h"
#include "Quarn/DataModel/GUIWidgets/WidgetStates.h"
#include "Quarn/GUI/LightWidgets/ILightWidget.h"
#include "Quarn/GUI/WidgetInterfaces.h"
#include "Quarn/Graphics/Bitmap.h"
#include "Quarn/SkinEngine/Model/PropertyInfo.h"
#include "Quarn/SkinEngine/Model/SkinModelFactory.h"
#include "Quarn/SkinEngine/UI/HandlerState.h"
#include "Quarn/SkinEngine/UI/ISkinUI.h"
#include "Quarn/SkinEngine/UI/Property.h"
#include "Quarn/SkinEngine/UI/SkinTags.h"

namespace Quarn::DataModel::Controls {
class CParamViewerConfig;
class ICurveViewer;
class IParamControl;
class IParamViewer;
class IParamViewerConfig;
class ISurfaceViewer;
}  // namespace Quarn::DataModel::Controls

namespace Quarn::DataModel::GUIWidgets {
class CBaseLinearGraphics;
class CImageJoystickGraphics;
class CPushableImageWidgetGraphics;
}  // namespace Quarn::DataModel::GUIWidgets

namespace Quarn::Graphics {
class CImageCatalog;
class CImageGraphics;
class CTextDrawer;
}  // namespace Quarn::Graphics

namespace Quarn::GUI {
class CCursor;
class CResourcesManager;
namespace Widgets {
class CTextEditBoxBase;
}
}  // namespace Quarn::GUI

namespace Quarn::Layout {
class CGroupLayoutCell;
class CWidgetLayoutCell;
class ILayoutOptions;
enum class ELayoutType;
}  // namespace Quarn::Layout

namespace Quarn::SkinEngine {

class CSkinWidgetOpenList;

/// Whether a widget takes the mouse unless its "mouse_sensitive" says otherwise.
enum class EMouseDefault { Ignores, Takes };

struct SSkinImage {
    /// Gives the image to graphics or a catalog, after the slot if that takes one. False when there is no image.
    template <class Target, class... Slot>
    bool PutInto(Target& target, Slot... slot) const {
        if (!image) return false;
        if (hasAlpha) {
            target.SetAlphaImage(slot..., *image, mouseMask.get());
        } else {
            target.SetImage(slot..., *image, mouseMask.get());
        }
        return true;
    }

    std::unique_ptr<Graphics::ISharedImage> image;       ///< null when none was found or it did not load
    std::unique_ptr<Graphics::ISharedBitmap> mouseMask;  ///< null for the whole rectangle
    bool hasAlpha = false;
};

/// Builds the user interface of one skin, or of one item of a collection. It runs the open handlers of the `CSkinTags`,
/// keeps what their elements inherit, and reads for them the attributes that several tags share.
///
/// A reader that returns `bool` also exposes properties under the element's id, and fails only when the model refuses
/// one. What a reader or lookup is given must belong to a widget made by `CreateWidget`. [GUI thread]
class CSkinUIElementsHandler {
public:
    using Attributes = CElementAttributes;
    using CCharString = Core::CCharString;
    /// Pieces of an attribute's name, such as {"image", "_selected"}. For an absent one, a file is looked for that has
    /// the later pieces in its name, and failing that the shorter attribute's own file is taken.
    using NameParts = std::vector<const char*>;

    /// How deep cells may nest, the window's and those of items in their skin included: each widget has one. Building,
    /// laying out, drawing, clicking and closing walk the tree on the stack of a host's thread, which has 1 MB. A level
    /// of light widgets took 112, 288, 416, 96 and 352 bytes of it at those stages, and one of widgets with windows of
    /// their own 496 to open and 256 to close (64-bit; 32-bit took 78 to 336). 512 levels thus take a quarter of it,
    /// half of what a skin may, and skins nest a few dozen.
    static constexpr int kMostNesting = 512;

    /// Everything is borrowed. `parentSkinUI` is for an item: that of the window, whose objects the item shares.
    CSkinUIElementsHandler(ISkinUI& skinUI, CSkinParser& parser, Core::IMessageLog* log,
                           GUI::CResourcesManager& resources, ISkinUI* parentSkinUI = nullptr);

    // The passes. The parser must not run the handlers once this object is gone.

    void RegisterPreParseElements();
    void RegisterElements();
    /// Starts from that place, with no element open.
    void SetHandlerState(const CHandlerState& state);
    /// The place that the parse has reached.
    CHandlerState GetCurrentState() { return GetStateOf(GetScope()); }
    /// Links the model, switches on the automatic layout of `root`, if any, and creates the waiting windows. False when
    /// a reference could not be resolved.
    bool BuildWidgets(Layout::ILayoutCell* root = nullptr);
    /// Drops whatever a parse has left unfinished.
    void ClearStacks();

    ISkinUI& GetSkinUI() const { return m_skinUI; }
    ISkinModel& GetModel() const { return m_modelFactory.GetModel(); }
    CSkinModelFactory& GetModelFactory() { return m_modelFactory; }
    CSkinParser& GetParser() const { return m_parser; }
    const CParseLog& GetLog() const { return m_log; }

    // What is pushed between these two holds for the elements inside, and is popped by `CloseElement`.

    void OpenElement();
    void CloseElement();
    void PushTextStyle(const Attributes& attributes);
    void PushParentWidget(GUI::IWidget* native, GUI::ILightWidget* light);
    void Push3DParent(GUI::I3DObject& parent) { GetScope().parent3D = &parent; }
    /// Spends on the load what a widget costs to build and draw; a light one also costs for each of its light
    /// ancestors. Of a light widget, or with no light parent of what costs as much as a light widget alone. False once
    /// the load's budget is spent, or when the widget would nest too deeply.
    bool SpendOnWidget(const GUI::ILightWidget* lightParent, const GUI::ILightWidget* widget = nullptr);
    /// The pairs of light widgets laid over one another that this load has paid for as it built them: those put
    /// directly into a stacked group of the window's skin, each over those put there before it. The paint's measure,
    /// which counts the pairs where the layout put them, takes these off.
    std::uint64_t GetPrepaidOverlaps() const { return m_prepaidOverlaps; }
    /// Whether an item builds its widgets into a window that is on the screen already, where each invalidates what it
    /// covers as it is placed, and one that shows a parameter draws its value once more. A state that the window
    /// restores as it opens builds its items before it is shown, as the load builds its own.
    bool IsBuildingIntoOpenWindow() const;
    /// What a widget spends on the parameter that it shows.
    std::uint64_t GetShownParamCost() const;
    /// Spends what a node of a 3D view costs to build, draw and remove. False once the load's budget is spent, or when
    /// the node would nest too deeply.
    bool SpendOn3DObject();
    /// Spends what a widget in a window of its own costs to build, draw and close. False once the budget is spent, or
    /// when the widget would nest too deeply.
    bool SpendOnNativeWidget();
    /// False, once the error is logged and the load stopped, when a cell in the current group would nest too deeply.
    bool MayNestCell();
    /// Spends what a group of cells (a row, a column, a stack, a table) costs to build and lay out. False once the
    /// budget is spent, or when the group would nest too deeply.
    bool SpendOnGroupCell();

    const Graphics::CSharedFont& GetCurrentFont() const { return GetScope().font; }
    Graphics::CRGBColor GetCurrentTextColor() const { return GetScope().textColor; }
    GUI::I3DObject* GetCurrent3DParent() const { return GetScope().parent3D; }

    // Layout elements.

    bool AddGroupCell(const Attributes& attributes, Layout::ELayoutType type);
    bool OpenTable(const Attributes& attributes);
    bool OpenTableRow(const Attributes& attributes);

    // Widgets.

    /// Makes a light or native widget that the skin UI owns.
    template <class Widget, class... Arguments>
    Widget& CreateWidget(Arguments&&... arguments) {
        auto owner = std::make_unique<Widget>(std::forward<Arguments>(arguments)...);
        Widget& widget = *owner;
        if constexpr (std::derived_from<Widget, GUI::ILightWidget>) {
            m_skinUI.AddLightWidget(std::move(owner));
        } else {
            m_skinUI.AddNativeWidget(std::move(owner));
        }
        return widget;
    }

    /// Reads the attributes of all widgets, puts the widget into its parent and the layout, and makes it the parent of
    /// the elements inside. It gets a window of its own where it cannot be light or is told not to be.
    bool AddWidget(const Attributes& attributes, GUI::ILightWidget& widget, EMouseDefault mouse,
                   const SSizeRequest& size);
    /// For a native widget these two do the same.
    bool ReadNativeWidgetAttributes(GUI::IWidget& widget, const Attributes& attributes);
    bool AddSystemWidgetCell(GUI::ICreatableWidget& widget, const Attributes& attributes, const SSizeRequest& size);
    /// Calls those two as well.
    bool ReadEditBoxAttributes(GUI::Widgets::CTextEditBoxBase& box, const Attributes& attributes);
    /// Only makes the cell, and the current group of it. Null when a property was refused.
    Layout::CWidgetLayoutCell* CreateWidgetCell(const Attributes& attributes, GUI::IWidget& widget,
                                                const SSizeRequest& size);
    /// Has a tooltip created for the current parent widget, together with the other windows.
    void QueueOpenWindow(GUI::ICreatableWidget& window);

    /// Gives the drawer the current text style, and the element's line breaking and alignment.
    void ReadTextLayout(Graphics::CTextDrawer& drawer, const Attributes& attributes) const;

    // References. The target is connected in the link phase, where a missing or unknown id fails the skin, and returns
    // to the model's placeholder when the skin is taken down.

    void LookupParam(Core::TIConnect<DataModel::IParam>& target, const Attributes& attributes,
                     const CCharString& prefix = {});
    void LookupConstParam(Core::TIConnect<const DataModel::IConstParam>& target, const Attributes& attributes);
    void LookupParamInfo(DataModel::Controls::CParamViewerConfig& target, const Attributes& attributes,
                         const CCharString& prefix = {});
    void LookupCurve(Core::TIConnect<const DataModel::IConstCurve>& target, const Attributes& attributes,
                     const CCharString& prefix = {});
    void LookupSurface(Core::TIConnect<const DataModel::IConstSurface>& target, const Attributes& attributes);
    void LookupString(Core::TIConnect<DataModel::IString>& target, const Attributes& attributes);
    void LookupConstString(Core::TIConnect<const DataModel::IConstString>& target, const Attributes& attributes);
    void LookupAction(Core::TIConnect<DataModel::Objects::IConstAction>& target, const Attributes& attributes);

    // Images. One that is missing is never an error, and leaves its place as it was.

    /// A vertical film strip of `stripFrames` frames without a mask file is read to be decoded a band of rows at a time
    /// where it is drawn; 0 reads a picture whole.
    SSkinImage LoadImageWithMasks(const Attributes& attributes, const NameParts& parts, int stripFrames = 0);
    /// Also reads "repeat" and "stretch", and sizes the graphics. False without an image.
    bool LoadImage(Graphics::CImageGraphics& graphics, const Attributes& attributes, const char* name);
    /// The images of the first `count` states of a pushable widget: disabled, normal, focused, hovered and pushed.
    void LoadStateImageSet(Graphics::CImageCatalog& catalog, const Attributes& attributes, const NameParts& parts,
                           int count = DataModel::GUIWidgets::PushableWidget::kStatesCount, int stripFrames = 0);
    /// The same for the catalogs of particular graphics: the joystick's thumb, and a pushable image.
    void LoadJoystickImage(DataModel::GUIWidgets::CImageJoystickGraphics& look, const Attributes& attributes,
                           const NameParts& parts);
    void LoadStateImageByIndex(DataModel::GUIWidgets::CPushableImageWidgetGraphics& graphics,
                               const Attributes& attributes, const NameParts& parts);
    /// All the states of "image". Sizes the graphics.
    void ReadStateImages(DataModel::GUIWidgets::CPushableImageWidgetGraphics& graphics, const Attributes& attributes);
    /// Sizes the track and the thumb of a slider or a linear meter by their images, and gives the graphics the size
    /// that shows them. Call it once the images are loaded.
    void SetSliderImageSize(DataModel::GUIWidgets::CBaseLinearGraphics& graphics);

    // Scales and states.

    bool ReadScaleAttributes(DataModel::Controls::IParamViewerConfig& scale, const Attributes& attributes,
                             const CCharString& prefix = {});
    /// All that a control needs beside its parameter: the scale, the fine ratio, and a part in the skin's gesture. The
    /// exposed value is not written while `widget`, the control's own, is disabled.
    bool ReadFineRatio(DataModel::Controls::IParamControl& control, const Core::IConstEnable& widget,
                       const Attributes& attributes, const CCharString& prefix = {});
    bool ReadMeterScaleAttributes(DataModel::Controls::IParamViewer& viewer, const Attributes& attributes);
    /// The scales of both axes, and the orientation.
    bool ReadOrientation(DataModel::Controls::ICurveViewer& viewer, const Attributes& attributes,
                         const CCharString& prefix = {});
    /// The scales of the three axes.
    bool ReadZoomAttributes(DataModel::Controls::ISurfaceViewer& viewer, const Attributes& attributes);
    bool ReadPushedState(DataModel::GUIWidgets::CPushableWidgetState& state, const Attributes& attributes);

    /// Makes a parameter, named by the element's id, a dot and `name`, if the skin refers to that. The arguments from
    /// the target on are those of `DataModel::CreateWrapper`.
    template <class Target, class Getter, class Setter>
    bool ExposeProperty(const Attributes& attributes, const CCharString& name, const SProperty& property,
                        Target& target, Getter getter, Setter setter, const DataModel::CTargetEvents& events = {},
                        const DataModel::CTargetGesture& gesture = {}) {
        return m_modelFactory.ExposeProperty(GetPropertyName(attributes, name), [&](const char* fullName) {
            const auto info = property.Describe(fullName, DataModel::BindGetter(target, getter)());
            return DataModel::CreateWrapper(target, info, getter, setter, events, gesture);
        });
    }

    /// The same for a read-only parameter.
    template <class Target, class Getter>
    bool ExposeConstProperty(const Attributes& attributes, const CCharString& name, const SProperty& property,
                             Target& target, Getter getter, const DataModel::CTargetEvents& events = {}) {
        return m_modelFactory.ExposeProperty(GetPropertyName(attributes, name), [&](const char* fullName) {
            const auto info = property.Describe(fullName, DataModel::BindGetter(target, getter)());
            return DataModel::CreateConstWrapper(target, info, getter, events);
        });
    }

private:
    struct SOpenElement {
        SElementScope scope;
        bool isWidget = false;
    };

    /// Where a collection stood, which leaves no trace in the layout while it has no items.
    struct SCollectionMark {
        const CSkinUICollectionItemFactory* collection;
        const Layout::IGroupLayoutCell* group;
        SInsertionPoint point;
    };

    SElementScope& GetScope() { return m_elements.back().scope; }
    const SElementScope& GetScope() const { return m_elements.back().scope; }
    CHandlerState GetStateOf(const SElementScope& scope);
    /// New cells and rows of the state's group and table go to its place from now on.
    void MoveTo(const CHandlerState& state);
    bool CloseCollection();
    bool CloseModel();

    std::shared_ptr<ISkinWidgetOpenList> GetOpenList();
    /// Has the widget's window created under the current parent, above that of the widget before it.
    void QueueOpenWidget(GUI::ICreatableWidget& widget);
    /// Queues a `Command` for the current parent, whichever of light or native it is. Nothing without a parent.
    template <template <class> class Command, class... Arguments>
    void QueueOpen(GUI::ICreatableWidget& widget, Arguments... arguments);

    template <class Cell, class... Arguments>
    Cell& CreateCell(Arguments&&... arguments) {
        auto owner = std::make_unique<Cell>(std::forward<Arguments>(arguments)...);
        Cell& cell = *owner;
        m_skinUI.AddLayoutCell(std::move(owner));
        return cell;
    }
    template <class Cell, class Widget>
    Cell* CreateCellAround(Widget& widget, const Attributes& attributes, const SSizeRequest& size);
    bool CreateLightWidgetCell(const Attributes& attributes, GUI::ILightWidget& widget, const SSizeRequest& size);
    bool AddNativeWidgetCell(GUI::ICreatableWidget& widget, GUI::ILightWidget* hosted, const Attributes& attributes,
                             const SSizeRequest& size);
    bool ReadCellPlacement(Layout::IGroupLayoutCell& cell, const Attributes& attributes);
    bool ReadPlacementAttributes(Layout::ILayoutOptions& options, const Attributes& attributes);
    bool ReadGroupAttributes(Layout::CGroupLayoutCell& cell, const Attributes& attributes);
    bool ReadGroupAlignment(Layout::IGroupLayoutCell& group, const Attributes& attributes);

    bool ReadWidgetAttributes(GUI::ILightWidget& widget, const Attributes& attributes);
    bool ReadCommonWidgetAttributes(GUI::IWidgetBase& widget, const Attributes& attributes);
    std::unique_ptr<GUI::CCursor> ReadCursor(const Attributes& attributes) const;
    bool ReadFineRatioValue(DataModel::Controls::IParamControl& control, const Core::IConstEnable& widget,
                            const Attributes& attributes, const CCharString& prefix);

    template <class Object>
    void Lookup(const char* id, std::type_identity_t<Object>& placeholder, Core::TIConnect<Object>& target);

    ISkinUI& m_skinUI;
    ISkinUI& m_outermostSkinUI;
    CSkinParser& m_parser;
    CParseLog m_log;
    GUI::CResourcesManager& m_resources;
    CSkinModelFactory m_modelFactory;

    CHandlerState m_startState;
    std::vector<SOpenElement> m_elements;  // the first stands for the start state, and is never closed
    GUI::IWidget* m_previousNative = nullptr;
    std::vector<SCollectionMark> m_collectionMarks;
    std::shared_ptr<CSkinWidgetOpenList> m_ownOpenList;  // unless the start state has one
    /// What a light widget's cost depends on: how many light ancestors it has, of those added during this parse.
    std::unordered_map<const GUI::ILightWidget*, std::uint64_t> m_lightAncestors;
    /// How many light widgets this load has put directly into each stacked group, unless it builds an item.
    std::unordered_map<const Layout::IGroupLayoutCell*, std::uint64_t> m_stackedWidgets;
    std::uint64_t m_prepaidOverlaps = 0;
    bool m_isItem;
};

}  // namespace Quarn::SkinEngine
