#pragma once

#include "Quarn/DataModel/CaptureEvents.h"
#include "Quarn/DataModel/CaptureObject.h"

namespace Quarn::DataModel {

/// All of a model object but its value: the events, the captured flag and a descriptor of its own.
/// `Face` is the read-only interface of its kind.
template <class Face, class CInfo>
class TCaptureObjectBase : public CCaptureEvents, public virtual Face {
public:
    const typename Face::Info& GetInfo() const override { return m_info; }
    /// For whoever builds the object.
    CInfo& EditInfo() { return m_info; }

private:
    CInfo m_info;
};

using CParamBase = TCaptureObjectBase<IConstParam, Objects::CParamInfo>;
using CCurveBase = TCaptureObjectBase<IConstCurve, Objects::CCurveInfo>;
using CSurfaceBase = TCaptureObjectBase<IConstSurface, Objects::CSurfaceInfo>;
using CStringBase = TCaptureObjectBase<IConstString, Objects::CStringInfo>;

}  // namespace Quarn::DataModel
