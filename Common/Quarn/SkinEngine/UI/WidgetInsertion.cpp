/*
 * Puts the widgets that skin tags describe into the layout and the tree of parents. AddWidget
 * either nests a light widget in the light parent of the current scope or hosts it in a native
 * adapter, while an edit box goes straight down the native path. Both paths build a layout cell
 * through CreateCellAround and push the widget as a parent; the native one also queues the
 * creation of the window. Failures are mostly gathered in a flag, so a bad attribute fails the tag
 * after the remaining steps have run.
 */
#include "Quarn/GUI/Cursor.h"
#include "Quarn/GUI/LightWidgets/LightWidgetAdapter.h"
#include "Quarn/GUI/ResourcesManager.h"
#include "Quarn/GUI/Widgets/TextEditBox.h"
#include "Quarn/Layout/WidgetLayoutCell.h"
#include "Quarn/SkinEngine/Parser/SkinParser.h"
#include "Quarn/SkinEngine/UI/CellAttributes.h"
#include "Quarn/SkinEngine/UI/SkinUIElementsHandler.h"

namespace Quarn::SkinEngine {

using namespace GUI;
using Layout::CBaseWidgetLayoutCell;

namespace {

constexpr std::string_view kSystemCursorPrefix = "system::";
/// In the order of `ECursorKind`.
constexpr std::string_view kSystemCursorNames[] = {"normal", "hand",    "cross",  "wait",         "up",
                                                   "size",   "size_h",  "size_v", "size_up_left", "size_up_right",
                                                   "no",     "working", "Ibeam",  "open_hand"};

constexpr C2DSize kDefaultEditBoxSize{100, 20};

// The position in the table is the enum value: "hand" stands at index 1 and becomes the
// ECursorKind of value 1. An unknown name gives null.
std::unique_ptr<CCursor> CreateSystemCursor(std::string_view name) {
    const auto found = std::ranges::find(kSystemCursorNames, name);
    if (found == std::end(kSystemCursorNames)) return nullptr;
    return CCursor::Create(static_cast<ECursorKind>(found - kSystemCursorNames));
}

// A flag that is present but not "true" wins over offscreen_type: anti_flicker="false" with
// offscreen_type="card" gives None. With none of these attributes the result is Bitmap32.
EOffscreenType ReadOffscreenType(const CElementAttributes& attributes) {
    for (const char* flag : {"anti_flicker", "buffered"}) {
        if (attributes.Has(flag) && !attributes.Is(flag, "true")) return EOffscreenType::None;
    }
    return attributes
        .FindKeyword<EOffscreenType>("offscreen_type",
                                     {{"card", EOffscreenType::Device}, {"none", EOffscreenType::None}})
        .value_or(EOffscreenType::Bitmap32);
}

}  // namespace

bool CSkinUIElementsHandler::AddWidget(const Attributes& attributes, ILightWidget& widget, EMouseDefault mouse,
                                       const SSizeRequest& size) {
    bool ok = true;
    ILightWidget* const parent = GetScope().lightParent;
    // Nesting needs a light parent, the start state's consent and no system_widget flag; otherwise
    // the widget is hosted in a native adapter.
    if (parent && m_startState.lightWidgets && !attributes.GetFlag("system_widget", false)) {
        if (!SpendOnWidget(parent, &widget)) return false;
        // The &= does not short-circuit, so after a failed attribute the cell is still made and
        // the widget still pushed.
        ok &= ReadWidgetAttributes(widget, attributes);
        ok &= CreateLightWidgetCell(attributes, widget, size);
        widget.SetParent(parent);
        PushParentWidget(nullptr, &widget);
    } else {
        auto& adapter = CreateWidget<CLightWidgetAdapter>(Core::TOwnership<ILightWidget>(widget));
        ok &= ReadNativeWidgetAttributes(adapter, attributes);
        ok &= AddNativeWidgetCell(adapter, &widget, attributes, size);
    }
    // An explicit mouse_sensitive attribute overrides the default that the caller passes in.
    widget.SetMouseSensitive(attributes.GetFlag("mouse_sensitive", mouse == EMouseDefault::Takes));
    return ok;
}

bool CSkinUIElementsHandler::AddSystemWidgetCell(ICreatableWidget& widget, const Attributes& attributes,
                                                 const SSizeRequest& size) {
    return AddNativeWidgetCell(widget, nullptr, attributes, size);
}

bool CSkinUIElementsHandler::AddNativeWidgetCell(ICreatableWidget& widget, ILightWidget* hosted,
                                                 const Attributes& attributes, const SSizeRequest& size) {
    // Comes first: when this refuses, no cell is made, no window queued and no parent pushed.
    if (!SpendOnNativeWidget()) return false;
    Layout::CWidgetLayoutCell* const cell = CreateWidgetCell(attributes, widget, size);
    // The scope is read before PushParentWidget, so the reference is the light parent around this
    // widget, not the one it hosts.
    if (cell) cell->SetPositionReference(GetScope().lightParent);
    QueueOpenWidget(widget);
    PushParentWidget(&widget, hosted);
    return cell != nullptr;
}

template <class Cell, class Widget>
Cell* CSkinUIElementsHandler::CreateCellAround(Widget& widget, const Attributes& attributes, const SSizeRequest& size) {
    const C2DSize margin = ReadPerAxis(attributes, "margin");
    Cell& cell = CreateCell<Cell>(widget, margin.width, margin.height, attributes.GetInt("spacing", 0),
                                  ReadLayoutType(attributes));
    SetCellSize(cell, size);

    bool ok = ReadGroupAttributes(cell, attributes);
    ok &= ReadCellPlacement(cell, attributes);
    // Exposed only if both reads above succeeded; the placement is read even when the group
    // attributes fail.
    ok = ok && ExposeProperty(attributes, "visible", SProperty::Switch("Hide;Show"), cell,
                              &CBaseWidgetLayoutCell::IsVisible, &CBaseWidgetLayoutCell::SetVisible);
    return ok ? &cell : nullptr;
}

bool CSkinUIElementsHandler::CreateLightWidgetCell(const Attributes& attributes, ILightWidget& widget,
                                                   const SSizeRequest& size) {
    return CreateCellAround<Layout::CLightWidgetLayoutCell>(widget, attributes, size) != nullptr;
}

Layout::CWidgetLayoutCell* CSkinUIElementsHandler::CreateWidgetCell(const Attributes& attributes, IWidget& widget,
                                                                    const SSizeRequest& size) {
    return CreateCellAround<Layout::CWidgetLayoutCell>(widget, attributes, size);
}

bool CSkinUIElementsHandler::ReadWidgetAttributes(ILightWidget& widget, const Attributes& attributes) {
    // When present, buffered decides alone: buffered="false" with anti_flicker="true" leaves
    // SetBuffered uncalled.
    if (attributes.Is(attributes.Has("buffered") ? "buffered" : "anti_flicker", "true")) widget.SetBuffered(true);
    return ReadCommonWidgetAttributes(widget, attributes);
}

bool CSkinUIElementsHandler::ReadNativeWidgetAttributes(IWidget& widget, const Attributes& attributes) {
    widget.SetOffscreenType(ReadOffscreenType(attributes));
    if (m_skinUI.GetValue() == ERefreshPriority::High) widget.SetOverlapped(true);
    return ReadCommonWidgetAttributes(widget, attributes);
}

bool CSkinUIElementsHandler::ReadCommonWidgetAttributes(IWidgetBase& widget, const Attributes& attributes) {
    if (const auto cursor = ReadCursor(attributes)) widget.SetCursor(cursor.get());
    if (attributes.Has("visible")) widget.SetVisible(attributes.GetFlag("visible", true));
    if (attributes.Has("auto_focus")) widget.SetAutoFocus(attributes.GetFlag("auto_focus", true));
    // Kept for the end, so that a failure here does not skip the opacity or the properties below.
    const bool hasEnabledState = m_modelFactory.ReadEnabledAttribute(widget, attributes);
    if (const auto opacity = attributes.FindOpacity("opacity")) widget.SetOpacity(*opacity);

    constexpr SProperty kOffAtFirst{.type = SProperty::EType::Boolean, .defaultValue = 0};
    // The chain stops at the first property that cannot be exposed, and the later ones are then
    // not tried.
    return ExposeConstProperty(attributes, "mouse_over", kOffAtFirst, widget, &IWidgetBase::IsMouseOver,
                               {&widget.GetMouseOverChangedEvent()}) &&
           ExposeProperty(attributes, "focus", kOffAtFirst, widget, &IObject::HasFocus, &IObject::SetFocus,
                          {&widget.GetFocusChangedEvent()}) &&
           ExposeProperty(attributes, "opacity", {}, widget, &IObject::GetOpacity, &IObject::SetOpacity,
                          {&widget.GetOpacityChangedEvent()}) &&
           hasEnabledState;
}

std::unique_ptr<CCursor> CSkinUIElementsHandler::ReadCursor(const Attributes& attributes) const {
    const CCharString text = attributes.Get("cursor");
    if (text.IsEmpty()) return nullptr;

    // In "system::hand" the prefix is found at 0 and the name starts after its 8 characters, which
    // gives "hand". Text without the prefix is taken as a file.
    const std::size_t prefix = text.View().find(kSystemCursorPrefix);
    const bool isFile = prefix == std::string_view::npos;
    const CCharString name = isFile ? *m_parser.GetFileAttribute(attributes, "cursor")
                                    : CCharString(text.View().substr(prefix + kSystemCursorPrefix.size()));
    auto cursor = isFile ? m_resources.GetCursors().GetCursor(name.GetString()) : CreateSystemCursor(name.View());
    if (!cursor) {
        // Only a warning: on the null result ReadCommonWidgetAttributes leaves the widget's cursor
        // alone, and the tag does not fail for it.
        m_log.Warning("'" + name +
                      (isFile ? "': could not load cursor. Using default cursor instead."
                              : "': unknown system cursor. Using default cursor instead."));
    }
    return cursor;
}

bool CSkinUIElementsHandler::ReadEditBoxAttributes(Widgets::CTextEditBoxBase& box, const Attributes& attributes) {
    box.SetTextColor(GetCurrentTextColor());
    if (const auto color = attributes.FindColor("background_color")) {
        box.SetBrushColor(*color);
        box.SetBackgroundColor(*color);
    }
    // Must follow background_color, which sets both colours: with both attributes given, the brush
    // keeps that one and the background takes this one.
    if (const auto color = attributes.FindColor("background_edit_color")) box.SetBackgroundColor(*color);
    box.SetBorder(attributes.GetFlag("show_edges", true));
    box.SetFont(GetCurrentFont());
    box.SetUpdateWhileTyping(attributes.GetFlag("change_on_type", false));

    const bool ok = ReadNativeWidgetAttributes(box, attributes);
    // The flag is tested last so that the cell is added even when an attribute failed.
    return AddSystemWidgetCell(box, attributes, {attributes.GetSize(kDefaultEditBoxSize)}) && ok;
}

}  // namespace Quarn::SkinEngine
