#pragma once

#include <type_traits>

#include "Quarn/Core/CharString.h"
#include "Quarn/Core/Value.h"
#include "Quarn/DataModel/CaptureObject.h"

namespace Quarn::DataModel::Objects {

/// Keeps and compares the text of a string object, for which null is the empty text.
class CStringValueHolder {
public:
    const char* Get() const { return m_text.GetString(); }
    bool Equals(const char* text) const { return m_text.IsEqual(text); }
    void Set(const char* text) { m_text = text; }

private:
    Core::CCharString m_text;
};

/// Keeps and compares the value of a parameter. A NaN differs from every value, itself included.
using CParamFloatValueHolder = Core::TValueStorage<float>;

/// How a proxy keeps and compares the value of a model object.
template <class T>
using TValueHolder =
    std::conditional_t<std::is_same_v<T, const char*>, CStringValueHolder,
                       std::conditional_t<std::is_same_v<T, float>, CParamFloatValueHolder, Core::TValueStorage<T>>>;

/// The class in which a proxy keeps a copy of a descriptor.
template <class IConstInfo>
struct TInfoHolder;
template <>
struct TInfoHolder<IConstParamInfo> : CParamInfo {};
template <>
struct TInfoHolder<IConstStringInfo> : CStringInfo {};
template <>
struct TInfoHolder<IConstCurveInfo> : CCurveInfo {};
template <>
struct TInfoHolder<IConstSurfaceInfo> : CSurfaceInfo {};

}  // namespace Quarn::DataModel::Objects
