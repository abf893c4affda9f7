#pragma once

#include <memory>

#include "Quarn/Audio/Plugin/GUIConnections.h"
#include "Quarn/Containers/NamedAttributes.h"
#include "Quarn/Core/MessageLog.h"
#include "Quarn/Core/ScopedListener.h"
#include "Quarn/System/MTEventProvider.h"
#include "Quarn/System/MessageLoopThread.h"

namespace Quarn::SkinEngine {
class ISkinModel;
class ISkinModelExposure;
}  // namespace Quarn::SkinEngine

namespace Quarn::Audio::Plugin {

/// The skin models that a plug-in keeps whether or not its editor is open. They belong to the shared worker thread,
/// and stay the same for as long as an editor is attached.
class IAudioPluginModel {
public:
    /// The instance's own; null when its file is missing or has an error.
    virtual const SkinEngine::ISkinModel* GetModel() const = 0;
    virtual SkinEngine::ISkinModel* GetModel() = 0;
    /// The one that instances with the same file have in common; null likewise.
    virtual const SkinEngine::ISkinModel* GetSharedModel() const = 0;
    virtual SkinEngine::ISkinModel* GetSharedModel() = 0;

    /// Fires when a persistent object of either model changes, or an input or MIDI setting that the own model uses.
    /// Any thread may listen, but both events fire on the worker thread, so a listener must not wait for its own.
    virtual Core::IEventProvider& GetChangeEvent() const = 0;
    /// Fires after that for the changes that can be undone.
    virtual Core::IEventProvider& GetSecondChangeEvent() const = 0;
    virtual ~IAudioPluginModel() = default;
};

/// Who hears when the plug-in's objects in a skin model change. Each may be null, and must outlive those objects.
struct CPluginObjectRelays {
    Core::ICommand* change = nullptr;        ///< of an input parameter or a MIDI setting
    Core::ICommand* secondChange = nullptr;  ///< the same, except for triggers
    Core::ICommand* midiInput = nullptr;
    Core::ICommand* midiOutput = nullptr;
};

/// Loads the two model files. Loading, unloading and serialising wait for the worker thread, which is started only
/// once there is a file to load. What it serialises is the state of its own model.
class CAudioPluginModel : public virtual IAudioPluginModel, public virtual Serialization::ISerializable {
public:
    CAudioPluginModel() = default;
    ~CAudioPluginModel() override;

    /// Loads the shared model, unless it has one, and builds its own anew. Null unloads both.
    void Connect(const IPluginGUIConnections* connections);

    const SkinEngine::ISkinModel* GetModel() const override { return m_own.model.get(); }
    SkinEngine::ISkinModel* GetModel() override { return m_own.model.get(); }
    const SkinEngine::ISkinModel* GetSharedModel() const override { return m_shared.model.get(); }
    SkinEngine::ISkinModel* GetSharedModel() override { return m_shared.model.get(); }
    Core::IEventProvider& GetChangeEvent() const override { return m_changed; }
    Core::IEventProvider& GetSecondChangeEvent() const override { return m_secondChanged; }

    /// Both always succeed. A state that is absent or unreadable resets the model.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // What follows serves any skin model, the editor's too. [that model's thread]

    /// Defines "PLUGIN_NAME" and the two channel counts, as far as the connections tell them.
    static void SetPluginVariables(Containers::INamedAttributes& variables, const IPluginGUIConnections& connections);

    /// Gives the model timer proxies of the plug-in's objects, under the "dsp." and "midi." names that the exposure
    /// asks for, or under all of them without one. The plug-in's objects must outlive the proxies.
    static void ExposePluginObjects(const IPluginGUIConnections& connections, SkinEngine::ISkinModel& model,
                                    const SkinEngine::ISkinModelExposure* exposure, const CPluginObjectRelays& relays);

    /// Parses a model file that may refer to the plug-in's objects, and to those that `sharedModel`, if any, exposes.
    static bool BuildPluginModel(Core::IMessageLog& log, SkinEngine::ISkinModel& model, const char* path,
                                 const IPluginGUIConnections& connections, const CPluginObjectRelays& relays,
                                 const SkinEngine::ISkinModel* sharedModel);

protected:
    /// Empty without data paths.
    virtual Core::CCharString GetModelPath() const;
    virtual Core::CCharString GetSharedModelPath() const;

private:
    /// A model, or none, with our listeners on it. [model thread]
    struct CHeldModel {
        std::shared_ptr<SkinEngine::ISkinModel> model;
        Core::CScopedListener change;
        Core::CScopedListener secondChange;
    };

    void LoadSharedModel();
    void LoadModel();
    void UnloadModel() { Unload(m_own); }
    void UnloadSharedModel() { Unload(m_shared); }
    void Hold(CHeldModel& held, std::shared_ptr<SkinEngine::ISkinModel> model);
    void Unload(CHeldModel& held);

    mutable System::CSharedWorkerThread m_thread;
    CGUIConnections m_connections;
    mutable System::CMTEventProvider m_changed;
    mutable System::CMTEventProvider m_secondChanged;
    const std::unique_ptr<Core::ICommand> m_changeRelay = Core::MakeCommand([this] { m_changed.Notify(); });
    const std::unique_ptr<Core::ICommand> m_secondChangeRelay = Core::MakeCommand([this] { m_secondChanged.Notify(); });
    CHeldModel m_shared;
    CHeldModel m_own;
};

}  // namespace Quarn::Audio::Plugin
