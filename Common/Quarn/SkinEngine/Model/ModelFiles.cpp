#include "Quarn/SkinEngine/Model/ModelFiles.h"

#include "Quarn/DataModel/Proxies/MTProxy.h"
#include "Quarn/SkinEngine/Model/SkinModelFactory.h"
#include "Quarn/SkinEngine/Parser/SkinParser.h"

namespace Quarn::SkinEngine {

using namespace DataModel;
using Core::CCharString;
using Runtime::IDynamicObject;

namespace {

struct SExposedObject {
    CCharString name;
    IDynamicObject* entry;
};

std::vector<SExposedObject> ListExposedObjects(const ISkinModel& source) {
    CCharString prefix = source.GetId();
    if (!prefix.IsEmpty()) prefix += ".";

    std::vector<SExposedObject> objects;
    source.GetExposedObjects().ForEach([&](const char* name, IDynamicObject& entry) {
        objects.push_back({prefix + name, &entry});
    });
    return objects;
}

class CPublisher {
public:
    CPublisher(ISkinModel& target, System::IThreadInvoker& sourceInvoker, const ISkinModelExposure* exposure)
        : m_target(target), m_sourceInvoker(sourceInvoker), m_exposure(exposure) {}

    bool Publish(const SExposedObject& object) const {
        return PublishAs<IConstSurface>(object, &ISkinModelExposure::GetSurfaceExposure) &&
               PublishAs<IConstCurve>(object, &ISkinModelExposure::GetCurveExposure) &&
               PublishAs<IConstParam>(object, &ISkinModelExposure::GetParamExposure) &&
               PublishAs<IConstString>(object, &ISkinModelExposure::GetStringExposure);
    }

private:
    /// Passes over an object of another kind.
    template <class ConstFace>
    bool PublishAs(const SExposedObject& object, int (ISkinModelExposure::*getFlags)(const char*) const) const {
        using Value = typename ConstFace::Value;
        using Info = typename ConstFace::Info;

        const auto* readOnly = GetFace<ConstFace>(*object.entry);
        if (!readOnly) return true;
        const char* name = object.name.GetString();
        const int flags = m_exposure ? (m_exposure->*getFlags)(name) : kExposeUnfiltered;
        if (flags == 0) return true;

        if (auto* writable = GetFace<TICaptureObject<Value, Info>>(*object.entry)) {
            return m_target.AddObject(name, CreateProxy<TObjectMTProxy<Value, Info>>(*writable), flags);
        }
        return m_target.AddObject(name, CreateProxy<TConstObjectMTProxy<Value, Info>>(*readOnly), flags);
    }

    template <class Proxy>
    std::unique_ptr<Proxy> CreateProxy(auto& source) const {
        return std::make_unique<Proxy>(source, m_target.GetThreadInvoker(), m_sourceInvoker);
    }

    ISkinModel& m_target;
    System::IThreadInvoker& m_sourceInvoker;
    const ISkinModelExposure* m_exposure;
};

}  // namespace

bool ParseModelFile(Core::IMessageLog* log, const char* path, ISkinModel& model) {
    CSkinParser parser(log);
    return CSkinModelFactory(log, parser, model).Parse(path);
}

bool ImportExposedObjects(ISkinModel& target, const ISkinModel& source, const ISkinModelExposure* exposure) {
    bool ok = true;
    for (const auto& [name, entry] : ListExposedObjects(source)) {
        if (exposure && exposure->GetCurveExposure(name.GetString()) == 0) continue;
        ok &= target.GetObjects().Add(name.GetString(), Core::TOwnership(*entry));
    }
    return ok;
}

bool PublishModelObjects(ISkinModel& target, const ISkinModel& source, const ISkinModelExposure* exposure) {
    // Listed on the source's thread, where a shrinking collection may be removing names.
    std::vector<SExposedObject> objects;
    bool ok = source.GetThreadInvoker().Call([&] { objects = ListExposedObjects(source); });

    const CPublisher publisher(target, source.GetThreadInvoker(), exposure);
    for (const SExposedObject& object : objects) ok &= publisher.Publish(object);
    return ok;
}

}  // namespace Quarn::SkinEngine
