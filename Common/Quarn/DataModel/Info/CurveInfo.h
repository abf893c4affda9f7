#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "Quarn/Core/ScopedListener.h"
#include "Quarn/DataModel/Info/ParamInfo.h"
#include "Quarn/Math/Function.h"

namespace Quarn::DataModel::Objects {

/// X describes the argument and Y the value. The change event also fires for every change of an axis.
class IConstCurveInfo : public virtual IConstObjectInfo {
public:
    virtual const IConstParamInfo& GetXInfo() const = 0;
    virtual const IConstParamInfo& GetYInfo() const = 0;
    /// The constant Y default unless a curve was set. Valid until the descriptor changes.
    virtual const Math::IFunction& GetDefaultCurve() const = 0;

    const IConstParamInfo& GetConstXInfo() const { return GetXInfo(); }
    const IConstParamInfo& GetConstYInfo() const { return GetYInfo(); }
};

/// Changes belong to the descriptor's thread; readers may be on several threads at once, as those of a table that every
/// new core copies are.
class CCurveInfo : public CBaseObjectInfo, public virtual IConstCurveInfo {
public:
    CCurveInfo();
    CCurveInfo(const char* name, const IConstParamInfo& x, const IConstParamInfo& y);
    CCurveInfo(const CCurveInfo& other);
    ~CCurveInfo() override;

    const IConstParamInfo& GetXInfo() const override { return m_x; }
    const IConstParamInfo& GetYInfo() const override { return m_y; }
    const Math::IFunction& GetDefaultCurve() const override;

    CParamInfo& EditXInfo() { return m_x; }
    CParamInfo& EditYInfo() { return m_y; }

    /// Keeps a clone; does not notify.
    void SetDefaultCurve(const Math::IFunction& curve);
    /// Takes the axes, the texts and the default curve, and notifies once.
    void CopyFrom(const IConstCurveInfo& other);

private:
    void ListenToAxes();
    void OnAxisChanged();

    CParamInfo m_x;
    CParamInfo m_y;
    std::unique_ptr<Math::IFunction> m_defaultCurve;
    mutable std::mutex m_constantLock;
    mutable std::unique_ptr<Math::IFunction> m_constantCurve;  // made on demand, while there is no default curve
    std::vector<Core::CScopedListener> m_axisListeners;
};

}  // namespace Quarn::DataModel::Objects
