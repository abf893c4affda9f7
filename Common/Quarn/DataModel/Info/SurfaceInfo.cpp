#include "Quarn/DataModel/Info/SurfaceInfo.h"

namespace Quarn::DataModel::Objects {

CSurfaceInfo::CSurfaceInfo() : CBaseObjectInfo("") { ListenToAxes(); }

CSurfaceInfo::CSurfaceInfo(const CSurfaceInfo& other) : CSurfaceInfo() { CopyFrom(other); }

CSurfaceInfo::~CSurfaceInfo() = default;

void CSurfaceInfo::CopyFrom(const IConstSurfaceInfo& other) {
    m_axisListeners.clear();
    m_x.CopyFrom(other.GetConstXInfo());
    m_y.CopyFrom(other.GetConstYInfo());
    m_z.CopyFrom(other.GetConstZInfo());
    StoreTextsOf(other);
    ListenToAxes();
    NotifyChanged();
}

void CSurfaceInfo::ListenToAxes() {
    for (const CParamInfo* axis : {&m_x, &m_y, &m_z}) {
        m_axisListeners.emplace_back(axis->GetEventProvider(), [this] { NotifyChanged(); });
    }
}

}  // namespace Quarn::DataModel::Objects
