#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "Quarn/Audio/DSP/Filter.h"
#include "Quarn/Audio/DSP/FilterBypassManager.h"
#include "Quarn/Audio/Plugin/AudioPluginModel.h"
#include "Quarn/Audio/Plugin/GUIConnections.h"
#include "Quarn/Audio/Plugin/MTCaptureObjectFactory.h"
#include "Quarn/Audio/Plugin/PluginGUI.h"
#include "Quarn/Audio/Plugin/Presets.h"
#include "Quarn/Audio/Plugin/Settings/AudioPluginConfig.h"
#include "Quarn/Audio/Plugin/Settings/MIDIController.h"
#include "Quarn/Containers/VectorAdapter.h"
#include "Quarn/Serialization/IncrementalHistoryManager.h"
#include "Quarn/Serialization/XmlDataObject.h"

namespace Quarn::Audio::Plugin {

// Indexes into the input parameters of a plug-in.
inline constexpr int kBypassParam = 0;
inline constexpr int kFirstCoreParam = 1;

/// All that makes a DSP core a plug-in, whatever the host: bypass, the refresh of outputs and their way to other
/// threads, MIDI and automation settings, presets, undo, the model and the state.
///
/// The host adapter owns the parameter objects and hands the core its values. It also sees to it that one thread at a
/// time uses the core, the bypass manager and the operations marked [audio thread].
class CAudioPluginInternalsBase : public virtual Serialization::ISerializable {
public:
    class CInputParamsSerializer;

    /// Core, editor and product information, which is copied, may be null. The settings must outlive this object.
    CAudioPluginInternalsBase(std::unique_ptr<DSP::IFilter> core, std::unique_ptr<IPluginGUI> editor,
                              const DataModel::Objects::CProductInfo* productInfo, IStaticSettings& staticSettings,
                              double defaultRefreshRate);
    ~CAudioPluginInternalsBase() override;

    /// Loads the model and attaches the editor. There is a parameter object for each descriptor, and they must live
    /// until `Disconnect`.
    void Connect(IInputParams& inputParams, const IOutputParams& outputParams);
    /// Detaches the editor and unloads the model, as the destructor does. A second call is harmless.
    void Disconnect();

    /// Also ends a crossfade and makes a refresh due. `resetParams` is as for the core. [audio thread]
    void SetSampleRate(double rate, bool& resetParams);
    /// The core's own counter if it has one. [audio thread]
    DSP::IOutputDataSync& GetOutputDataSync();
    /// Call it after each block; a core with a counter of its own counts for itself. [audio thread]
    void CountOutputSamples(int count);
    /// Copies the curves, surfaces and texts that the core has changed to where other threads read them. Their events
    /// fire under a lock, so a listener must not wait for a thread that reads. [audio thread]
    void PublishDynamicOutputs();

    /// The one given at construction, or else the core's, or else an empty one.
    const DataModel::Objects::CProductInfo& GetProductInfo() const;
    DSP::IFilter* GetCore() const { return m_hasCore ? m_core.get() : nullptr; }
    IPluginGUI* GetEditor() const { return m_editor.get(); }
    DSP::CFilterBypassManager& GetBypassManager() { return m_bypassManager; }
    /// "Bypass", then the core's inputs.
    const IConstParamInfos& GetInputParamInfos() const { return m_inputInfos; }
    const IConstParamInfos& GetOutputParamInfos() const { return m_core->GetOutputParamInfos(); }
    /// All null unless connected.
    const IPluginGUIConnections& GetGUIConnections() const { return m_connections; }
    IMIDIController& GetMIDIController() { return m_controller; }
    Serialization::IHistoryManager& GetHistoryManager() { return m_history; }
    /// Those of the factory bank or, if that does not load, the core's.
    IPresets& GetPresets() { return *m_presets; }
    const Serialization::IReadDataStream& GetPresetBank() const { return m_presetBank; }

    /// [any thread]
    Core::CCharString GetProgramName() const;
    void SetProgramName(const Core::CCharString& name);

    /// The plug-in state. Writing and reading wait for the model's thread, and for that of an open editor.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    /// Whatever the state lacks returns to its default, so reading never fails.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

private:
    void FollowGlobalSettings(double defaultRefreshRate);
    void OnMIDIInputSettingsChanged();
    void OnMIDIOutputSettingsChanged();
    void OnAutomationSettingsChanged();
    void OnOutputRefreshRateChanged();
    std::unique_ptr<IPresets> LoadPresets();

    IStaticSettings& m_staticSettings;
    const bool m_hasCore;
    const std::unique_ptr<DSP::IFilter> m_core;  // without a core, one that has nothing and does nothing
    std::optional<DataModel::Objects::CProductInfo> m_productInfo;

    DSP::CFilterBypassManager m_bypassManager;
    DSP::COutputDataSync m_outputSync;
    const CoreUtilities::TCollection<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo> m_bypassInfo;
    const Containers::TConstVectorMux<DataModel::Objects::IConstParamInfo> m_inputInfos;

    System::CCriticalSection m_outputsLock;
    TConstMTCaptureObjectFactories<const Math::IFunction&, DataModel::Objects::IConstCurveInfo> m_curves;
    TConstMTCaptureObjectFactories<const char*, DataModel::Objects::IConstStringInfo> m_strings;
    TConstMTCaptureObjectFactories<const Math::IBinaryFunction&, DataModel::Objects::IConstSurfaceInfo> m_surfaces;

    CMIDIController m_controller;
    Core::TValue<bool> m_midiInputDefault{true};
    Core::TValue<bool> m_midiOutputDefault{true};
    Core::TValue<bool> m_automationDefault{true};

    mutable System::CCriticalSection m_programNameLock;
    Core::CCharString m_programName = "User";
    Serialization::CXmlDataObject m_presetBank{"Presets"};
    std::unique_ptr<IPresets> m_presets;
    Serialization::CIncrementalHistoryManager m_history;

    // Last, so that they die before all that they use.
    CGUIConnections m_connections;
    CAudioPluginModel m_model;
    const std::unique_ptr<IPluginGUI> m_editor;
    std::vector<Core::CScopedListener> m_globalSettingsListeners;
};

/// The internals on the configuration of this module.
class CAudioPluginInternals : public CAudioPluginInternalsBase {
public:
    CAudioPluginInternals(std::unique_ptr<DSP::IFilter> core, std::unique_ptr<IPluginGUI> editor,
                          const DataModel::Objects::CProductInfo* productInfo, double defaultRefreshRate)
        : CAudioPluginInternalsBase(std::move(core), std::move(editor), productInfo, GetStaticSettings(),
                                    defaultRefreshRate) {}
};

}  // namespace Quarn::Audio::Plugin
