#include "Quarn/SkinEngine/Model/ObjectsDictionary.h"

#include "Quarn/Containers/StdIterator.h"
#include "Quarn/SkinEngine/Parser/ParseLog.h"

namespace Quarn::SkinEngine {

using Core::CCharString;
using Runtime::IDynamicObject;

namespace {

struct SEntryObject {
    IDynamicObject* operator()(const auto& entry) const { return entry.second.Get(); }
};

}  // namespace

bool CDynamicObjectsDictionary::Add(const char* id, Core::TOwnership<IDynamicObject> object) {
    IDynamicObject& added = *object;
    if (!m_objects.try_emplace(id, std::move(object)).second) {
        return CParseLog(m_log).Error("'" + CCharString(id) +
                                      "' : this object identifier already exists, use another identifier.");
    }
    m_added.Notify({id, added});
    return true;
}

Core::TOwnership<IDynamicObject> CDynamicObjectsDictionary::Detach(const char* id) {
    IDynamicObject* object = Find(id);
    if (!object) return {};

    m_removed.Notify({id, *object});
    // Looked up anew: a listener may have changed the dictionary.
    auto entry = m_objects.extract(id);
    if (!entry) return {};
    return std::move(entry.mapped());
}

IDynamicObject* CDynamicObjectsDictionary::Find(const char* id) const {
    const auto found = id ? m_objects.find(id) : m_objects.end();
    return found == m_objects.end() ? nullptr : found->second.Get();
}

std::unique_ptr<Containers::IIterator<IDynamicObject>> CDynamicObjectsDictionary::CreateIterator() {
    return std::make_unique<Containers::TStdIterator<IDynamicObject, Map, SEntryObject>>(m_objects);
}

std::unique_ptr<Containers::IConstIterator<IDynamicObject>> CDynamicObjectsDictionary::CreateConstIterator() const {
    return std::make_unique<Containers::TStdConstIterator<IDynamicObject, Map, SEntryObject>>(m_objects);
}

std::unique_ptr<Containers::IConstValueIterator<const char*>> CDynamicObjectsDictionary::CreateNamesIterator() const {
    return std::make_unique<Containers::TStdConstValueIterator<const char*, Map, Containers::CFirstAdapt>>(m_objects);
}

}  // namespace Quarn::SkinEngine
