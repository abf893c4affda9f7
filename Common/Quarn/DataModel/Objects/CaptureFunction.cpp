/*
 * Curves and surfaces that hold a replaceable function: the constructors put a default in place of
 * a null one, so that GetValue can dereference it without a check.
 */
#include "Quarn/DataModel/Objects/CaptureFunction.h"

#include <utility>

#include "Quarn/Math/LibraryFunction.h"

namespace Quarn::DataModel::Objects {

CConstCaptureCurve::CConstCaptureCurve(Core::TOwnership<const Math::IFunction> function)
    : m_function(std::move(function)) {
    if (!m_function) m_function = Math::CIdentityFunction::GetInstance().Clone();
}

CConstCaptureCurve::~CConstCaptureCurve() = default;

void CCaptureCurve::SetValue(const Math::IFunction& function) {
    // Clone runs before the assignment drops the old function, so the argument may be this curve's
    // own GetValue result.
    m_function = function.Clone();
    NotifyValueChanged();
}

CConstCaptureSurface::CConstCaptureSurface(Core::TOwnership<const Math::IBinaryFunction> function)
    : m_function(std::move(function)) {
    if (!m_function) m_function = Math::CAverageFunction::GetInstance().Clone();
}

CConstCaptureSurface::~CConstCaptureSurface() = default;

void CCaptureSurface::SetValue(const Math::IBinaryFunction& function) {
    m_function = function.Clone();
    NotifyValueChanged();
}

}  // namespace Quarn::DataModel::Objects
