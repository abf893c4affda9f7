#include "Quarn/DataModel/Info/ObjectInfo.h"

namespace Quarn::DataModel {

void CObjectInfo::SetName(const char* name) {
    m_name = name;
    NotifyChanged();
}

void CObjectInfo::SetComment(const char* comment) {
    m_comment = comment;
    NotifyChanged();
}

void CObjectInfo::CopyFrom(const IConstObjectInfo& other) {
    m_name = other.GetName();
    m_comment = other.GetComment();
    NotifyChanged();
}

CBaseObjectInfo::CBaseObjectInfo(const char* name, const char* comment) {
    StoreName(name);
    StoreComment(comment);
}

void CBaseObjectInfo::StoreTextsOf(const IConstObjectInfo& other) {
    StoreName(other.GetName());
    StoreComment(other.GetComment());
}

}  // namespace Quarn::DataModel
