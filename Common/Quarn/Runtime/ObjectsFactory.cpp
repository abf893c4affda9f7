#include "Quarn/Runtime/ObjectsFactory.h"

namespace Quarn::Runtime {

namespace {

std::string MakeKey(const char* classId, const char* interfaceId) { return std::string(classId) + "-" + interfaceId; }

}  // namespace

CObjectsFactory& CObjectsFactory::GetInstance() {
    static CObjectsFactory instance;
    return instance;
}

bool CObjectsFactory::Register(const char* classId, const char* interfaceId, const IObjectFactory& factory) {
    return m_factories.try_emplace(MakeKey(classId, interfaceId), &factory).second;
}

void* CObjectsFactory::CreateObject(const char* classId, const char* interfaceId) const {
    const auto found = m_factories.find(MakeKey(classId, interfaceId));
    return found == m_factories.end() ? nullptr : found->second->CreateObject(classId, interfaceId);
}

}  // namespace Quarn::Runtime
