#pragma once

#include <vector>

#include "Quarn/Core/ScopedListener.h"
#include "Quarn/DataModel/Info/ParamInfo.h"

namespace Quarn::DataModel::Objects {

/// X and Y describe the arguments and Z the value. The change event also fires for every change of an axis.
class IConstSurfaceInfo : public virtual IConstObjectInfo {
public:
    virtual const IConstParamInfo& GetXInfo() const = 0;
    virtual const IConstParamInfo& GetYInfo() const = 0;
    virtual const IConstParamInfo& GetZInfo() const = 0;

    const IConstParamInfo& GetConstXInfo() const { return GetXInfo(); }
    const IConstParamInfo& GetConstYInfo() const { return GetYInfo(); }
    const IConstParamInfo& GetConstZInfo() const { return GetZInfo(); }
};

class CSurfaceInfo : public CBaseObjectInfo, public virtual IConstSurfaceInfo {
public:
    CSurfaceInfo();
    CSurfaceInfo(const CSurfaceInfo& other);
    ~CSurfaceInfo() override;

    const IConstParamInfo& GetXInfo() const override { return m_x; }
    const IConstParamInfo& GetYInfo() const override { return m_y; }
    const IConstParamInfo& GetZInfo() const override { return m_z; }

    CParamInfo& EditXInfo() { return m_x; }
    CParamInfo& EditYInfo() { return m_y; }
    CParamInfo& EditZInfo() { return m_z; }

    /// Takes the axes and the texts, and notifies once.
    void CopyFrom(const IConstSurfaceInfo& other);

private:
    void ListenToAxes();

    CParamInfo m_x;
    CParamInfo m_y;
    CParamInfo m_z;
    std::vector<Core::CScopedListener> m_axisListeners;
};

}  // namespace Quarn::DataModel::Objects
