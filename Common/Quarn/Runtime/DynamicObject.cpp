#include "Quarn/Runtime/DynamicObject.h"

namespace Quarn::Runtime {

bool CDynamicObject::AddObject(std::unique_ptr<Core::IVoid> holder, const char* name) {
    return holder && m_children.try_emplace(name, std::move(holder)).second;
}

const void* CDynamicObject::GetObject(const char* name) const {
    const auto found = m_children.find(name);
    return found == m_children.end() ? nullptr : found->second->GetConstObject();
}

void* CDynamicObject::GetObject(const char* name) { return const_cast<void*>(std::as_const(*this).GetObject(name)); }

}  // namespace Quarn::Runtime
