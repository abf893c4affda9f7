#pragma once

#include "Quarn/Core/Lifecycle.h"
#include "Quarn/DataModel/CaptureValue.h"
#include "Quarn/DataModel/Info/CurveInfo.h"
#include "Quarn/DataModel/Info/ParamInfo.h"
#include "Quarn/DataModel/Info/StringInfo.h"
#include "Quarn/DataModel/Info/SurfaceInfo.h"
#include "Quarn/Math/Function.h"

namespace Quarn::DataModel {

/// A model object: a value, a gesture and a descriptor. It belongs to one thread, on which its events fire after the
/// change that they report; other threads reach it through a proxy. A text is never null, and a text or function stays
/// valid until the next change.
template <class T, class IConstInfo>
class TIConstCaptureObject : public virtual TIConstCaptureValue<T> {
public:
    using Value = T;
    using Info = IConstInfo;

    virtual const IConstInfo& GetInfo() const = 0;
    const IConstInfo& GetConstInfo() const { return GetInfo(); }
};

template <class T, class IConstInfo>
class TICaptureObject : public virtual TIConstCaptureObject<T, IConstInfo>, public virtual TICaptureValue<T> {};

/// A model object that follows something else and can be cut loose from it.
template <class T, class IConstInfo>
class TIConstCaptureObjectWrapper : public virtual TIConstCaptureObject<T, IConstInfo>,
                                    public virtual Core::IDisconnect {};

template <class T, class IConstInfo>
class TICaptureObjectWrapper : public virtual TIConstCaptureObjectWrapper<T, IConstInfo>,
                               public virtual TICaptureObject<T, IConstInfo> {};

/// A model object that changes on another thread, and so hands its value out only as copies.
template <class T, class IConstInfo>
class TIConstCaptureObjectFactory : public virtual Core::TIConstValueFactory<T>, public virtual Core::IConstCapture {
public:
    virtual const IConstInfo& GetInfo() const = 0;
    const IConstInfo& GetConstInfo() const { return GetInfo(); }
};

template <class T, class IConstInfo>
class TICaptureObjectFactory : public virtual TIConstCaptureObjectFactory<T, IConstInfo>,
                               public virtual Core::TIValueFactory<T>,
                               public virtual Core::ICapture {};

using IConstParam = TIConstCaptureObject<float, Objects::IConstParamInfo>;
using IConstCurve = TIConstCaptureObject<const Math::IFunction&, Objects::IConstCurveInfo>;
using IConstSurface = TIConstCaptureObject<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>;
using IConstString = TIConstCaptureObject<const char*, Objects::IConstStringInfo>;

using IParam = TICaptureObject<float, Objects::IConstParamInfo>;
using ICurve = TICaptureObject<const Math::IFunction&, Objects::IConstCurveInfo>;
using ISurface = TICaptureObject<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>;
using IString = TICaptureObject<const char*, Objects::IConstStringInfo>;

using IConstParamWrapper = TIConstCaptureObjectWrapper<float, Objects::IConstParamInfo>;
using IConstCurveWrapper = TIConstCaptureObjectWrapper<const Math::IFunction&, Objects::IConstCurveInfo>;
using IConstSurfaceWrapper = TIConstCaptureObjectWrapper<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>;
using IConstStringWrapper = TIConstCaptureObjectWrapper<const char*, Objects::IConstStringInfo>;
using IParamWrapper = TICaptureObjectWrapper<float, Objects::IConstParamInfo>;

using IConstCurveFactory = TIConstCaptureObjectFactory<const Math::IFunction&, Objects::IConstCurveInfo>;
using IConstSurfaceFactory = TIConstCaptureObjectFactory<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>;
using IConstStringFactory = TIConstCaptureObjectFactory<const char*, Objects::IConstStringInfo>;

}  // namespace Quarn::DataModel
