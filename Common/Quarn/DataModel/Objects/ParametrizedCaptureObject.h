#pragma once

#include <map>
#include <memory>

#include "Quarn/DataModel/Derived/ConstantToCaptureParamAdapter.h"
#include "Quarn/DataModel/Objects/CaptureFunction.h"
#include "Quarn/Math/ParametrizedFunction.h"

namespace Quarn::DataModel::Objects {

/// A read-only model object whose value is a formula of kind `T`, in which names follow other model objects. It
/// notifies for every change of a source. It also shows one gesture for as long as any source is held, but only through
/// its events: `IsCaptured` stays false. `Base` presents the value and `Face` is the wrapper interface of its kind.
template <class T, class Base, class Face>
class TParametrizedCaptureObject : public Base, public virtual Face {
public:
    using Formula = Math::TIParametrizedFunction<T>;

    explicit TParametrizedCaptureObject(std::unique_ptr<Formula> formula);
    ~TParametrizedCaptureObject() override;

    /// Make a name follow a source, from its present value on and in place of the source that it had. The source is
    /// borrowed. A name that the formula does not use in that way leaves the value alone.
    void ConnectParam(const char* name, const IConstParam& source);
    void ConnectCurve(const char* name, const IConstCurve& source);
    void ConnectSurface(const char* name, const IConstSurface& source);

    /// The formula keeps the values that it last received. A gesture ends without an event.
    void Disconnect() override;

private:
    /// What follows one source of kind `Source` for one name.
    template <class Source>
    struct THandler {
        CSourceListeners listeners;
        bool held = false;  // only by a capture seen since the connection
    };
    template <class Source>
    using THandlers = std::map<Core::CCharString, THandler<Source>>;

    template <class Source, class Setter>
    void Connect(THandlers<Source>& handlers, const char* name, const Source& source, Setter setter);
    template <class Source>
    void OnSourceGesture(THandler<Source>& handler, bool captured);

    std::unique_ptr<Formula> m_formula;
    THandlers<IConstParam> m_paramHandlers;
    THandlers<IConstCurve> m_curveHandlers;
    THandlers<IConstSurface> m_surfaceHandlers;
    int m_captureCount = 0;
};

using CFormulaParam = TParametrizedCaptureObject<Math::IConstant, CConstantToCaptureParamAdapter, IConstParamWrapper>;
using CFormulaCurve = TParametrizedCaptureObject<Math::IFunction, CConstCaptureCurve, IConstCurveWrapper>;
using CFormulaSurface = TParametrizedCaptureObject<Math::IBinaryFunction, CConstCaptureSurface, IConstSurfaceWrapper>;

extern template class TParametrizedCaptureObject<Math::IConstant, CConstantToCaptureParamAdapter, IConstParamWrapper>;
extern template class TParametrizedCaptureObject<Math::IFunction, CConstCaptureCurve, IConstCurveWrapper>;
extern template class TParametrizedCaptureObject<Math::IBinaryFunction, CConstCaptureSurface, IConstSurfaceWrapper>;

}  // namespace Quarn::DataModel::Objects
