// The tag of a 3D view, whose scene is made of the elements inside it.

#include "Quarn/Core/Text.h"
#include "Quarn/DataModel/GUIWidgets/3D/ObjectViewer.h"
#include "Quarn/DataModel/Info/StringInfo.h"
#include "Quarn/SkinEngine/UI/SkinUIElementsHandler.h"

namespace Quarn::SkinEngine {
namespace {

using View = GUI::COpenGLWidget;

// Positive here and negated in ReadViewpoint, so "transform.tz" starts at -2, inside the range of
// kDistance.
constexpr float kDefaultDistance = 2;
// These three ranges describe the exposed properties; the starting values in the attributes go to
// the view as written.
constexpr SProperty kRotation{.min = -180, .max = 180};
constexpr SProperty kPan{.min = -10, .max = 10};
constexpr SProperty kDistance{.min = -20, .max = 0};

// One row for each axis. The name is both the attribute that is read and the property that is
// exposed, and the member pointers let one loop serve the three axes.
struct SRatio {
    const char* name;
    float (View::*get)() const;
    void (View::*set)(float);
};

constexpr SRatio kRatios[] = {
    {"x_ratio", &View::GetScaleX, &View::SetScaleX},
    {"y_ratio", &View::GetScaleY, &View::SetScaleY},
    {"z_ratio", &View::GetScaleZ, &View::SetScaleZ},
};

struct SViewpointComponent {
    const char* name;
    SProperty property;
    float (View::*get)() const;
    void (View::*set)(float);
    // Tells of changes that the view makes by itself, such as the return to the starting viewpoint
    // on a right click.
    Core::IEventProvider& (View::*getEvent)() const;
};

// Both ReadViewpoint and GetPersistentNames walk this table, so a new row is exposed and saved
// without further code. Its starting value is not covered: ReadViewpoint passes the defaults by
// hand.
constexpr SViewpointComponent kViewpoint[] = {
    {"transform.rx", kRotation, &View::GetRotationX, &View::SetRotationX, &View::GetRotationXEvent},
    {"transform.ry", kRotation, &View::GetRotationY, &View::SetRotationY, &View::GetRotationYEvent},
    {"transform.rz", kRotation, &View::GetRotationZ, &View::SetRotationZ, &View::GetRotationZEvent},
    {"transform.tx", kPan, &View::GetTranslationX, &View::SetTranslationX, &View::GetTranslationXEvent},
    {"transform.ty", kPan, &View::GetTranslationY, &View::SetTranslationY, &View::GetTranslationYEvent},
    {"transform.tz", kDistance, &View::GetTranslationZ, &View::SetTranslationZ, &View::GetTranslationZEvent},
};

// A pointer to an inherited member has the type of the class that declares it, hence the base
// class here although the rows say View.
constexpr std::pair<const char*, const char* (GUI::COpenGLWidgetBase::*)() const> kDriverTexts[] = {
    {"vendor", &View::GetVendor},
    {"renderer", &View::GetRenderer},
    {"version", &View::GetVersion},
};

/// The properties that are saved with the skin's state: the whole viewpoint, or none.
std::vector<Core::CCharString> GetPersistentNames(const CElementAttributes& attributes) {
    std::vector<Core::CCharString> names;
    // Without an id the list stays empty even when the flag is set. The pre-parse step and the
    // build both ask here, so they agree on the names.
    if (attributes.GetFlag("persistent_viewpoint", false) && !Core::IsNullOrEmpty(attributes.Get("id"))) {
        for (const SViewpointComponent& component : kViewpoint) {
            names.push_back(GetPropertyName(attributes, component.name));
        }
    }
    return names;
}

bool ReadRatios(CSkinUIElementsHandler& handler, const CElementAttributes& attributes, View& view) {
    bool ok = true;
    // A missing ratio is 1. The value is set before the property is exposed, and a failed exposure
    // does not keep the other axes from being read.
    for (const auto& [name, get, set] : kRatios) {
        (view.*set)(attributes.GetFloat(name, 1));
        ok &= handler.ExposeProperty(attributes, name, {}, view, get, set);
    }
    return ok;
}

/// The attributes give the viewpoint to start from, to which a right click returns.
bool ReadViewpoint(CSkinUIElementsHandler& handler, const CElementAttributes& attributes, View& view) {
    // Sets the defaults and not the current values, so the same numbers serve the start and the
    // later return. With no attributes the translation is (0, 0, -2) and the rotation is zero.
    view.SetDefaultTranslation({attributes.GetFloat("transform.tx", 0), attributes.GetFloat("transform.ty", 0),
                                attributes.GetFloat("transform.tz", -kDefaultDistance)});
    view.SetDefaultRotation({attributes.GetFloat("transform.rx", 0), attributes.GetFloat("transform.ry", 0),
                             attributes.GetFloat("transform.rz", 0)});
    // Has to follow both setters, as this is what brings the view to the new defaults.
    view.ResetView();

    bool ok = true;
    const Core::IConstCapture& gesture = view.GetMouseCapture();
    for (const auto& [name, property, get, set, getEvent] : kViewpoint) {
        // The first event belongs to the component; the capture and release events mark the start
        // and end of a mouse gesture and are the same for the whole table.
        ok &= handler.ExposeProperty(attributes, name, property, view, get, set,
                                     {&(view.*getEvent)(), &gesture.GetCaptureEvent(), &gesture.GetReleaseEvent()});
    }
    for (const auto& name : GetPersistentNames(attributes)) handler.GetModelFactory().MarkPersistent(name.GetString());
    return ok;
}

bool ExposeDriverTexts(CSkinUIElementsHandler& handler, const CElementAttributes& attributes, View& view) {
    bool ok = true;
    for (const auto& [property, get] : kDriverTexts) {
        const Core::CCharString name = GetPropertyName(attributes, property);
        // A text without a name, or one that nothing has exposed, is passed over. That is no
        // error, so ok stays as it was.
        if (name.IsEmpty() || !handler.GetModelFactory().GetExposure().IsExposed(name.GetString())) continue;
        DataModel::Objects::CStringInfo info;
        info.SetName(name.GetString());
        ok &= handler.GetModel().AddObject(name.GetString(), DataModel::CreateConstWrapper(view, info, get),
                                           kExposeUnfiltered);
    }
    return ok;
}

// Exposes the viewpoint's names ahead of the build, whether or not another element refers to them.
// ReadViewpoint later marks the same names as persistent.
void PreParseView3D(ISkinModelExposure& exposure, const CElementAttributes& attributes) {
    for (const auto& name : GetPersistentNames(attributes)) exposure.Expose(name.GetString());
}

bool OpenView3D(CSkinUIElementsHandler& handler, const CElementAttributes& attributes) {
    // A current parent means that a view is already open around this element. Refusing before the
    // widget is created leaves nothing to undo.
    if (handler.GetCurrent3DParent()) return handler.GetLog().Error("Cannot instantiate a 3D viewer within another");

    auto& view =
        handler.CreateWidget<DataModel::GUIWidgets::CGUI3DObjectViewer>(std::make_unique<GUI::C3DCompositeObject>());
    // Makes the root the current parent, which is where Create3DObject attaches the outermost
    // objects of the scene.
    handler.Push3DParent(view.GetRoot());
    // An axis without a length comes back as 0 and automatic: "width" of 300 alone gives 300 by 0
    // with autoHeight set. The widget takes these numbers now, and the cell gets the whole request
    // below.
    const SSizeRequest size = attributes.GetSizeRequest();
    view.SetSize(size.size);

    bool ok = ReadRatios(handler, attributes, view);
    ok &= ReadViewpoint(handler, attributes, view);
    ok &= ExposeDriverTexts(handler, attributes, view);
    ok &= handler.ReadNativeWidgetAttributes(view, attributes);
    // The cell is added even when an earlier step has failed, because the call stands before ok.
    return handler.AddSystemWidgetCell(view, attributes, size) && ok;
}

const CSkinTags kTags{{"VIEW_3D", OpenView3D, PreParseView3D}};

}  // namespace
}  // namespace Quarn::SkinEngine
