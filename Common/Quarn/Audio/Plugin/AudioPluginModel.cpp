/*
 * Loads a plug-in's two skin models and builds, serialises and releases them inside calls to a
 * shared worker thread. Connect drives this: the file paths come from the connections, and Hold
 * keeps each finished model and ties its state events to the relays that fire this object's own
 * events. The shared model comes from a process-wide registry, and the own model is built against
 * it, so the shared one loads first.
 */
#include "Quarn/Audio/Plugin/AudioPluginModel.h"

#include <map>

#include "Quarn/Audio/Plugin/Settings/AudioPluginFilePaths.h"
#include "Quarn/Core/Text.h"
#include "Quarn/CoreUtilities/MemMessageLog.h"
#include "Quarn/Serialization/DataStream.h"
#include "Quarn/SkinEngine/Model/ModelFiles.h"
#include "Quarn/SkinEngine/Model/SkinModel.h"
#include "Quarn/System/Shell.h"

namespace Quarn::Audio::Plugin {

using Core::CCharString;
using SkinEngine::ISkinModel;

namespace {

/// A new model as `build(log, model)` fills it; null if that logs an error. [model thread]
std::shared_ptr<ISkinModel> CreateModel(System::CMessageLoopThread& thread, auto build) {
    CoreUtilities::CMemMessageLog log;
    auto model = std::make_shared<SkinEngine::CSkinModel>(thread.GetTimerSerializer(), thread, &log);
    build(log, *model);
    // The log is local to this call while the model lives on, so the model's objects must let go
    // of it here.
    model->GetObjects().SetMessageLog(nullptr);
    thread.GetTimerSerializer().ResetTimers();
    // What `build` returns is ignored; the log alone decides whether the model is kept.
    return log.CountFrom(Core::EMessageKind::Error) == 0 ? model : nullptr;
}

/// Parses the file only if no instance holds its model. [model thread]
std::shared_ptr<ISkinModel> AcquireSharedModel(System::CMessageLoopThread& thread, const CCharString& path) {
    // The models of the process, by file path; an entry is stale once no instance holds its model. Only the worker
    // thread touches it, and there is never more than one of those at a time.
    static std::map<CCharString, std::weak_ptr<ISkinModel>> registry;
    // Without this purge, `find` could return a stale entry, whose lock gives null, and `emplace`
    // below would not overwrite it.
    std::erase_if(registry, [](const auto& entry) { return entry.second.expired(); });
    if (const auto found = registry.find(path); found != registry.end()) return found->second.lock();

    auto model = CreateModel(thread, [&](Core::IMessageLog& log, ISkinModel& created) {
        SkinEngine::ParseModelFile(&log, path.GetString(), created);
    });
    // A failed model is not registered, so the next request for that path parses the file again.
    if (model) registry.emplace(path, model);
    return model;
}

bool IsThere(const CCharString& path) { return !path.IsEmpty() && System::FileExists(path.GetString()); }

// Writing and reading must agree on this name. If a model's id changes, a state saved under the
// old id is not found, and DeSerialize resets the model.
const char* GetStateName(const ISkinModel& model) {
    return Core::IsNullOrEmpty(model.GetId()) ? "model" : model.GetId();
}

}  // namespace

CAudioPluginModel::~CAudioPluginModel() { Connect(nullptr); }

void CAudioPluginModel::Connect(const IPluginGUIConnections* connections) {
    // The own model goes first and comes last: it refers to objects of the shared one.
    UnloadModel();
    m_connections.Assign(connections);
    if (connections) {
        LoadSharedModel();
        LoadModel();
    } else {
        UnloadSharedModel();
    }
}

bool CAudioPluginModel::Serialize(Serialization::IWriteDataStream& stream) const {
    if (const ISkinModel* model = GetModel()) {
        m_thread.GetInstance().Call([&] { stream.WriteObject(GetStateName(*model), *model); });
    }
    return true;
}

bool CAudioPluginModel::DeSerialize(const Serialization::IReadDataStream& stream) {
    if (ISkinModel* model = GetModel()) {
        m_thread.GetInstance().Call([&] {
            if (!stream.ReadObject(GetStateName(*model), *model)) model->RestoreState(SkinEngine::CSkinModelState());
        });
    }
    return true;
}

CCharString CAudioPluginModel::GetModelPath() const {
    return m_connections.dataPaths ? m_connections.dataPaths->GetModelFile() : "";
}

CCharString CAudioPluginModel::GetSharedModelPath() const {
    return m_connections.dataPaths ? m_connections.dataPaths->GetSharedModelFile() : "";
}

void CAudioPluginModel::LoadSharedModel() {
    const CCharString path = GetSharedModelPath();
    if (m_shared.model || !IsThere(path)) return;
    System::CMessageLoopThread& thread = m_thread.GetInstance();
    thread.Call([&] { Hold(m_shared, AcquireSharedModel(thread, path)); });
}

void CAudioPluginModel::LoadModel() {
    const CCharString path = GetModelPath();
    if (!IsThere(path)) return;
    const CPluginObjectRelays relays{.change = m_changeRelay.get(), .secondChange = m_secondChangeRelay.get()};
    const auto build = [&](Core::IMessageLog& log, ISkinModel& model) {
        // The shared model may be null here, if it is absent or failed; the own one is built all
        // the same.
        BuildPluginModel(log, model, path.GetString(), m_connections, relays, GetSharedModel());
    };
    System::CMessageLoopThread& thread = m_thread.GetInstance();
    // Call waits for the worker, so the lambdas may capture these locals by reference.
    thread.Call([&] { Hold(m_own, CreateModel(thread, build)); });
}

void CAudioPluginModel::Hold(CHeldModel& held, std::shared_ptr<ISkinModel> model) {
    if (!model) return;
    held.change = {model->GetStateChangedEvent(), *m_changeRelay};
    held.secondChange = {model->GetStateModifiedEvent(), *m_secondChangeRelay};
    held.model = std::move(model);
}

void CAudioPluginModel::Unload(CHeldModel& held) {
    if (!held.model) return;
    m_thread.GetInstance().Call([&held] {
        // The listeners go before the model. Another instance may keep a shared model alive, and
        // its events would otherwise still reach this object's relays.
        held.change.Reset();
        held.secondChange.Reset();
        held.model.reset();
    });
}

}  // namespace Quarn::Audio::Plugin
