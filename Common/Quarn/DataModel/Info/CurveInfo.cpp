#include "Quarn/DataModel/Info/CurveInfo.h"

#include "Quarn/Math/Constants.h"

namespace Quarn::DataModel::Objects {

CCurveInfo::CCurveInfo() : CBaseObjectInfo("") { ListenToAxes(); }

CCurveInfo::CCurveInfo(const char* name, const IConstParamInfo& x, const IConstParamInfo& y)
    : CBaseObjectInfo(name), m_x(x), m_y(y) {
    ListenToAxes();
}

CCurveInfo::CCurveInfo(const CCurveInfo& other) : CCurveInfo(other.GetName(), other.m_x, other.m_y) {
    StoreComment(other.GetComment());
    if (other.m_defaultCurve) SetDefaultCurve(*other.m_defaultCurve);
}

CCurveInfo::~CCurveInfo() = default;

const Math::IFunction& CCurveInfo::GetDefaultCurve() const {
    if (m_defaultCurve) return *m_defaultCurve;
    const std::scoped_lock lock(m_constantLock);
    if (!m_constantCurve) m_constantCurve = std::make_unique<Math::CConstantFunction>(m_y.GetDefault());
    return *m_constantCurve;
}

void CCurveInfo::SetDefaultCurve(const Math::IFunction& curve) {
    m_defaultCurve = Core::CloneOf(curve);
    const std::scoped_lock lock(m_constantLock);
    m_constantCurve.reset();
}

void CCurveInfo::CopyFrom(const IConstCurveInfo& other) {
    m_axisListeners.clear();
    m_x.CopyFrom(other.GetConstXInfo());
    m_y.CopyFrom(other.GetConstYInfo());
    StoreTextsOf(other);
    SetDefaultCurve(other.GetDefaultCurve());
    ListenToAxes();
    NotifyChanged();
}

void CCurveInfo::ListenToAxes() {
    for (const CParamInfo* axis : {&m_x, &m_y}) {
        m_axisListeners.emplace_back(axis->GetEventProvider(), [this] { OnAxisChanged(); });
    }
}

void CCurveInfo::OnAxisChanged() {
    {
        const std::scoped_lock lock(m_constantLock);
        m_constantCurve.reset();
    }
    NotifyChanged();
}

}  // namespace Quarn::DataModel::Objects
