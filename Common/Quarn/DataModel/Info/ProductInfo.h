#pragma once

#include "Quarn/DataModel/Info/ObjectInfo.h"

namespace Quarn::DataModel::Objects {

/// Each text is null when null was given.
class IConstProductInfo : public virtual IConstObjectInfo {
public:
    virtual const char* GetVersion() const = 0;
    virtual const char* GetCopyright() const = 0;
};

class CProductInfo : public CBaseObjectInfo, public virtual IConstProductInfo {
public:
    CProductInfo(const char* name, const char* version, const char* copyright, const char* comment)
        : CBaseObjectInfo(name, comment) {
        m_version.Set(version);
        m_copyright.Set(copyright);
    }
    explicit CProductInfo(const IConstProductInfo& other)
        : CProductInfo(other.GetName(), other.GetVersion(), other.GetCopyright(), other.GetComment()) {}
    CProductInfo(const CProductInfo& other) : CProductInfo(static_cast<const IConstProductInfo&>(other)) {}

    const char* GetVersion() const override { return m_version.Get(); }
    const char* GetCopyright() const override { return m_copyright.Get(); }

private:
    Core::TValueStorage<const char*> m_version;
    Core::TValueStorage<const char*> m_copyright;
};

}  // namespace Quarn::DataModel::Objects
