// The tags of the objects in a 3D view. An object inside another moves and hides with it.

#include "Quarn/DataModel/GUIWidgets/3D/ModelObjects3D.h"
#include "Quarn/SkinEngine/UI/Tags/PlotReaders.h"

namespace Quarn::SkinEngine {
namespace {

using namespace DataModel::GUIWidgets;
using GUI::I3DObject;

/// Adds an object to the scene, as the parent of the elements inside. Null, with an error, outside a view or once the
/// load's budget is spent.
///
/// The scene only borrows it: one that a collection item has made must leave with the item, while the view stays.
template <class Object, class... Placeholders>
Object* Create3DObject(CSkinUIElementsHandler& handler, const Placeholders&... placeholders) {
    // Read before the push below, so this is the enclosing object or the view's root, never the
    // new object itself.
    I3DObject* const parent = handler.GetCurrent3DParent();
    if (!parent) {
        handler.GetLog().Error("Cannot create 3D Object outside of a 3D Viewer");
        return nullptr;
    }
    // Asked before anything is built, so a refusal leaves the model, the scene and the stack of
    // parents as they were.
    if (!handler.SpendOn3DObject()) return nullptr;
    Object& object = handler.GetModel().Adopt(std::make_unique<Object>(placeholders...));
    parent->AddChild(Core::TOwnership<I3DObject>(object));
    // The command keeps a bare pointer and a reference, so it has to run while parent and object
    // both exist. CGUISkinData::Disconnect runs its connections before Clear empties the model.
    handler.GetSkinUI().AddConnection(Core::MakeCommand([parent, &object] { parent->RemoveChild(object); }));
    handler.Push3DParent(object);
    return &object;
}

bool Read3DObjectAttributes(CSkinUIElementsHandler& handler, const CElementAttributes& attributes, I3DObject& object) {
    object.SetOpacity(attributes.GetFloat("opacity", 1));
    object.SetVisible(attributes.GetFlag("visible", true));
    object.SetPosition({attributes.GetFloat("x_position", 0), attributes.GetFloat("y_position", 0),
                        attributes.GetFloat("z_position", 0)});

    const bool ok =
        handler.ExposeProperty(attributes, "opacity", {}, object, &I3DObject::GetOpacity, &I3DObject::SetOpacity);
    // Stands to the left of ok so that it runs even when the opacity could not be exposed; the
    // other way round, && would skip it.
    return handler.ExposeProperty(attributes, "visible", SProperty::Switch("false;true"), object, &I3DObject::IsVisible,
                                  &I3DObject::SetVisible) &&
           ok;
}

E3DDrawStyle ReadDrawStyle(const CElementAttributes& attributes) {
    using enum E3DDrawStyle;
    // Keywords are compared exactly, so "Wireframe" or a misspelt word gives Solid, just as a
    // missing attribute does.
    return attributes.FindKeyword<E3DDrawStyle>("draw_style", {{"points", Points}, {"wireframe", Wireframe}})
        .value_or(Solid);
}

bool OpenXYCurves3D(CSkinUIElementsHandler& handler, const CElementAttributes& attributes) {
    // The object is built before its attributes are read, so the not-found curve fills both places
    // until ReadCurvePair is given the viewer.
    const DataModel::IConstCurve& none = handler.GetModel().GetNotFoundCurve();
    auto* const curves = Create3DObject<C3DXYZCurves>(handler, none, none);
    if (!curves) return false;

    bool ok = Read3DObjectAttributes(handler, attributes, *curves);
    // With &= the right side runs even after a failure, so one pass still goes through the
    // remaining attributes while the result keeps the failure.
    ok &= ReadCurvePair(handler, attributes, curves->GetViewer());
    curves->SetColor(attributes.GetColor("color", handler.GetCurrentTextColor()));
    return ReadPositionsCount(handler, attributes, *curves) && ok;
}

bool OpenColorSurface3D(CSkinUIElementsHandler& handler, const CElementAttributes& attributes) {
    auto* const surface = Create3DObject<C3DColorSurface>(handler, handler.GetModel().GetNotFoundSurface());
    if (!surface) return false;

    bool ok = Read3DObjectAttributes(handler, attributes, *surface);
    ok &= ReadSurface(handler, attributes, surface->GetViewer());
    ReadColorRange(attributes, *surface);
    surface->SetDrawStyle(ReadDrawStyle(attributes));
    // The choice names wireframe and solid; points can be asked for in the attribute but has no
    // entry here.
    ok &= handler.ExposeProperty(attributes, "draw_style", SProperty::Choice(1, 2, "wireframe;solid"), *surface,
                                 &C3DColorSurface::GetDrawStyle, &C3DColorSurface::SetDrawStyle);
    return ok;
}

bool OpenGrid3D(CSkinUIElementsHandler& handler, const CElementAttributes& attributes) {
    // One placeholder serves the three axes until ReadAxis is given their configurations.
    const auto& none = handler.GetModel().GetNotFoundParam().GetConstInfo();
    auto* const grid = Create3DObject<C3DGrid>(handler, none, none, none);
    if (!grid) return false;

    bool ok = Read3DObjectAttributes(handler, attributes, *grid);
    // The prefix keeps the attributes of the three axes apart, as they share one element.
    ok &= ReadAxis(handler, attributes, grid->GetXConfig(), "x_");
    ok &= ReadAxis(handler, attributes, grid->GetYConfig(), "y_");
    ok &= ReadAxis(handler, attributes, grid->GetZConfig(), "z_");
    return ok;
}

// Each entry pairs the step that opens a tag with the pre-parse step for the same kind of
// reference: curves, a surface, or the parameters of the axes. A change to what one of them reads
// concerns the other too.
const CSkinTags kTags{
    {.name = "XY_CURVES_3D", .open = OpenXYCurves3D, .preParse = PreParseXYCurveRefs, .hasTextStyle = false},
    {.name = "COLOR_SURFACE_3D", .open = OpenColorSurface3D, .preParse = PreParseSurfaceRef, .hasTextStyle = false},
    {.name = "GRID_3D", .open = OpenGrid3D, .preParse = PreParseXYZParamInfoRefs, .hasTextStyle = false},
};

}  // namespace
}  // namespace Quarn::SkinEngine
