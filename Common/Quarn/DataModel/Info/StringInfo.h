#pragma once

#include "Quarn/DataModel/Info/ObjectInfo.h"

namespace Quarn::DataModel::Objects {

class IConstStringInfo : public virtual IConstObjectInfo {
public:
    /// Never null.
    virtual const char* GetDefault() const = 0;
};

class CStringInfo : public CObjectInfo, public virtual IConstStringInfo {
public:
    CStringInfo() = default;
    explicit CStringInfo(const char* name) : CObjectInfo(name) {}
    CStringInfo(const CStringInfo&) = default;

    const char* GetDefault() const override { return m_default.GetString(); }

    /// Notifies on every call.
    void SetDefault(const char* text) {
        m_default = text;
        NotifyChanged();
    }

    using CObjectInfo::CopyFrom;
    /// Takes the name, the comment and the default, and notifies once.
    void CopyFrom(const IConstStringInfo& other) {
        m_default = other.GetDefault();
        CObjectInfo::CopyFrom(other);
    }

private:
    Core::CCharString m_default;
};

}  // namespace Quarn::DataModel::Objects
