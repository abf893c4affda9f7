/*
 * Presents a formula as a read-only model object whose named inputs follow other objects. The
 * three public Connect methods share one private Connect and differ only in the handler map and
 * the formula's setter. It subscribes to the source and pushes the present value at once; later
 * changes take the same callback into the formula. OnSourceGesture folds the captures of all
 * sources into one gesture.
 */
#include "Quarn/DataModel/Objects/ParametrizedCaptureObject.h"

#include <utility>

namespace Quarn::DataModel::Objects {

// The base is initialised before the member, so it takes the function from the formula while the
// argument still holds it; moving the pointer leaves the formula itself where it is.
template <class T, class Base, class Face>
TParametrizedCaptureObject<T, Base, Face>::TParametrizedCaptureObject(std::unique_ptr<Formula> formula)
    : Base(Core::TOwnership<const T>(formula->GetFunction())), m_formula(std::move(formula)) {}

template <class T, class Base, class Face>
TParametrizedCaptureObject<T, Base, Face>::~TParametrizedCaptureObject() = default;

template <class T, class Base, class Face>
void TParametrizedCaptureObject<T, Base, Face>::ConnectParam(const char* name, const IConstParam& source) {
    Connect(m_paramHandlers, name, source, &Formula::SetParameter);
}

template <class T, class Base, class Face>
void TParametrizedCaptureObject<T, Base, Face>::ConnectCurve(const char* name, const IConstCurve& source) {
    Connect(m_curveHandlers, name, source, &Formula::SetFunctionParameter);
}

template <class T, class Base, class Face>
void TParametrizedCaptureObject<T, Base, Face>::ConnectSurface(const char* name, const IConstSurface& source) {
    Connect(m_surfaceHandlers, name, source, &Formula::SetBinaryFunctionParameter);
}

template <class T, class Base, class Face>
void TParametrizedCaptureObject<T, Base, Face>::Disconnect() {
    m_captureCount = 0;
    m_paramHandlers.clear();
    m_curveHandlers.clear();
    m_surfaceHandlers.clear();
}

template <class T, class Base, class Face>
template <class Source, class Setter>
void TParametrizedCaptureObject<T, Base, Face>::Connect(THandlers<Source>& handlers, const char* name,
                                                        const Source& source, Setter setter) {
    const auto onSourceValueChanged = [this, name = Core::CCharString(name), &source, setter] {
        if (((*m_formula).*setter)(name.GetString(), source.GetValue())) this->NotifyValueChanged();
    };
    // Map nodes stay put as other names are added, so the gesture callback can keep this
    // reference. A known name reuses its entry.
    THandler<Source>& handler = handlers[name];
    handler.listeners = {source, onSourceValueChanged,
                         [this, &handler](bool captured) { OnSourceGesture(handler, captured); }};
    // The release of a replaced source would never arrive.
    OnSourceGesture(handler, false);
    onSourceValueChanged();
}

template <class T, class Base, class Face>
template <class Source>
void TParametrizedCaptureObject<T, Base, Face>::OnSourceGesture(THandler<Source>& handler, bool captured) {
    // The flag drops repeats, and releases whose capture was never counted. With two sources held
    // in turn the count runs 1, 2, 1, 0, and only the first and last steps notify.
    if (std::exchange(handler.held, captured) == captured) return;
    const bool isFirstOrLast = captured ? ++m_captureCount == 1 : --m_captureCount == 0;
    if (isFirstOrLast) this->NotifyGesture(captured);
}

template class TParametrizedCaptureObject<Math::IConstant, CConstantToCaptureParamAdapter, IConstParamWrapper>;
template class TParametrizedCaptureObject<Math::IFunction, CConstCaptureCurve, IConstCurveWrapper>;
template class TParametrizedCaptureObject<Math::IBinaryFunction, CConstCaptureSurface, IConstSurfaceWrapper>;

}  // namespace Quarn::DataModel::Objects
