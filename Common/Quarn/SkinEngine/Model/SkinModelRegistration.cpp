// How a skin model enters an object and its sub-objects.

#include <cfloat>

#include "Quarn/DataModel/CaptureValueWrapper.h"
#include "Quarn/SkinEngine/Model/SkinModel.h"

namespace Quarn::SkinEngine {

using namespace DataModel;
using Objects::CParamInfo;
using Objects::IConstParamInfo;
using Objects::IParamInfo;

namespace {

/// A number of a parameter's descriptor that can be a parameter itself.
struct SValueField {
    EExposureFlag flag;
    const char* nameSuffix;
    const char* titleSuffix;
    float (IConstParamInfo::*getter)() const;
    void (IParamInfo::*setter)(float);
};

// Both registration loops below walk this table in its order, so a new row gives the read-only and
// the writable form at once. The getter serves both forms, the setter only the writable one.
constexpr SValueField kValueFields[] = {
    {kExposeDefault, ".default", " Default", &IConstParamInfo::GetDefault, &IParamInfo::SetDefault},
    {kExposeMin, ".min", " Min", &IConstParamInfo::GetMin, &IParamInfo::SetMin},
    {kExposeMax, ".max", " Max", &IConstParamInfo::GetMax, &IParamInfo::SetMax},
};

// Starts from a copy of the whole descriptor and then replaces the name, the default and, in most
// cases, the range. For a parameter with default 5 and range 0 to 10, the read-only ".max" gets
// default, minimum and maximum 10, while the read-only ".default" gets default 5 and keeps 0 to
// 10. A writable field gets the full float range instead, so the old limits do not bound what can
// be set.
CParamInfo DescribeField(const IConstParamInfo& info, const SValueField& field, bool isWritable) {
    CParamInfo description(info);
    const float value = (info.*field.getter)();
    description.SetName((Core::CCharString(info.GetName()) + field.titleSuffix).GetString());
    description.SetDefault(value);
    if (isWritable || field.flag != kExposeDefault) {
        description.SetMin(isWritable ? -FLT_MAX : value);
        description.SetMax(isWritable ? FLT_MAX : value);
    }
    return description;
}

}  // namespace

// Enters the object first, then its descriptors, then the numbers of its descriptor. The first
// refused object or descriptor ends the work with false, and what was entered before it stays
// entered. With no flags nothing is entered or kept: the owner is destroyed with the argument, and
// the result is still true.
bool CSkinModel::Register(const char* name, SModelObject object, int flags, std::unique_ptr<Core::IDestroy> owner) {
    if (flags == 0) return true;

    // The faces are looked up here because the entry may be moved away below, after which it can
    // no longer be asked for them.
    const auto* param = GetFace<IConstParam>(*object.entry);
    const auto* curve = GetFace<IConstCurve>(*object.entry);
    const auto* surface = GetFace<IConstSurface>(*object.entry);
    // Must be noted before the move, which leaves the owner null.
    const bool isOwned = owner != nullptr;
    AddOwnedObject(std::move(owner));

    // Without kExposeObject the object counts as entered though it gets no name, so its
    // descriptors and numbers can still be registered under names derived from it.
    const bool isEntered = !(flags & kExposeObject) || AddEntry(name, std::move(object.entry));
    // An owned object lives on without its name, and a collection even goes on to build items.
    if (object.connection && (isEntered || isOwned)) m_connections.push_back(object.connection);
    if (!isEntered) return false;
    // RestoreState updates the proxies in this list before it applies any stored value.
    if (object.proxy) m_proxies.push_back(object.proxy);

    if (flags & kExposeInfo) {
        if (param && !RegisterParamInfo(name, *param)) return false;
        if (curve && !RegisterCurveInfo(name, *curve)) return false;
        if (surface && !RegisterSurfaceInfo(name, *surface)) return false;
    }
    // A writable descriptor takes the place of the read-only one, so each number is registered in
    // one form and never in both under the same name. An object with neither a writable descriptor
    // nor a parameter face has no numbers to enter, which counts as success.
    if (object.writableInfo) return RegisterWritableParamValues(name, *object.writableInfo, flags);
    return !param || RegisterParamValues(name, param->GetInfo(), flags);
}

// The face must be added while the entry is still held here, since the next line gives it away. It
// lets whoever finds an entry reach the model that it belongs to.
bool CSkinModel::AddEntry(const Name& name, std::unique_ptr<Runtime::CDynamicObject> entry) {
    AddFace<ISkinModel>(*entry, *this);
    return m_objects.Add(name.GetString(), std::move(entry));
}

bool CSkinModel::RegisterInfo(const Name& name, const IConstParamInfo& info) {
    return AddEntry(name, CreateEntry<const IConstParamInfo>(info));
}

bool CSkinModel::RegisterParamInfo(const Name& name, const IConstParam& param) {
    return RegisterInfo(name + ".info", param.GetInfo());
}

// For a curve "gain" this enters "gain.x_info" and "gain.y_info". If the first is refused, the
// second is not tried.
bool CSkinModel::RegisterCurveInfo(const Name& name, const IConstCurve& curve) {
    const Objects::IConstCurveInfo& info = curve.GetInfo();
    return RegisterInfo(name + ".x_info", info.GetXInfo()) && RegisterInfo(name + ".y_info", info.GetYInfo());
}

bool CSkinModel::RegisterSurfaceInfo(const Name& name, const IConstSurface& surface) {
    const Objects::IConstSurfaceInfo& info = surface.GetInfo();
    return RegisterInfo(name + ".x_info", info.GetXInfo()) && RegisterInfo(name + ".y_info", info.GetYInfo()) &&
           RegisterInfo(name + ".z_info", info.GetZInfo());
}

template <class Wrapper>
bool CSkinModel::RegisterValue(const Name& name, std::unique_ptr<Wrapper> wrapper) {
    // The entry is built from the wrapper before the model adopts it. If the name is refused, the
    // wrapper is not adopted and ends with its unique_ptr.
    if (!AddEntry(name, SModelObject(*wrapper).entry)) return false;
    AdoptCaptureObjectWrapper(*this, std::move(wrapper));
    return true;
}

bool CSkinModel::RegisterParamValues(const Name& name, const IConstParamInfo& info, int flags) {
    bool ok = true;
    for (const SValueField& field : kValueFields) {
        if (!(flags & field.flag)) continue;
        // The bitwise form evaluates the call even when an earlier field was refused, so one
        // refusal does not keep the later fields out but still makes the result false.
        ok &= RegisterValue(name + field.nameSuffix,
                            CreateConstWrapper(info, DescribeField(info, field, false), field.getter,
                                               {.valueChanged = &info.GetEventProvider()}));
    }
    return ok;
}

bool CSkinModel::RegisterWritableParamValues(const Name& name, IParamInfo& info, int flags) {
    bool ok = true;
    for (const SValueField& field : kValueFields) {
        if (!(flags & field.flag)) continue;
        ok &= RegisterValue(name + field.nameSuffix,
                            CreateWrapper(info, DescribeField(info, field, true), field.getter, field.setter,
                                          {.valueChanged = &info.GetEventProvider()}));
    }
    return ok;
}

}  // namespace Quarn::SkinEngine
