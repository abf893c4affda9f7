/*
 * Ties a core to the rest of a plug-in: its editor, model, presets, undo history, MIDI controller
 * and the settings that instances follow. The constructor builds the parts and subscribes to the
 * global settings; Connect then hands out pointers to them through m_connections, and Disconnect
 * takes these back. While running, SetSampleRate prepares the core and its helpers,
 * CountOutputSamples paces the display, and PublishDynamicOutputs copies curves, surfaces and
 * strings out of the core under m_outputsLock.
 */
#include "Quarn/Audio/Plugin/AudioPluginInternals.h"

#include "Quarn/Audio/DSP/BaseCoreDSPFilter.h"

namespace Quarn::Audio::Plugin {

using DataModel::Objects::CParamInfo;
using DataModel::Objects::CProductInfo;

namespace {

constexpr int kMaxUndoStates = 128;

// Stands in when there is no core, so that the code below can use m_core without a null check. It
// has no channels.
class CEmptyCore : public DSP::CBaseCoreDSPFilter {
public:
    std::unique_ptr<IFilter> Clone() const override { return std::make_unique<CEmptyCore>(); }
    const CProductInfo& GetProductInfo() const override { return m_productInfo; }
    const DSP::IProcessInfo& GetProcessInfo() const override { return m_processInfo; }

private:
    const CProductInfo m_productInfo{"", "", "", ""};
    const DSP::CProcessInfo m_processInfo{0, 0};
};

/// Read by every instance, on any thread, and copied into each: nothing listens to it or changes it.
const CParamInfo& GetBypassInfo() {
    static const CParamInfo info("Bypass", 0, DataModel::Objects::EParamType::Boolean, 1, 0, "",
                                 std::make_unique<DataModel::Objects::CEnumToText>(0, "Off;On"));
    return info;
}

// Copies just the entries whose flag is set: if only the second of three curves has changed, only
// index 1 is stored. The copies, values and flags must share their indexes.
void StoreDirty(auto& copies, const auto& values, DSP::IDirtyFlags& flags) {
    for (int i = 0; i < copies.GetCount(); ++i) {
        Core::IDirty& flag = *flags.GetAt(i);
        if (!flag.IsDirty()) continue;
        copies.Store(i, values.GetValue(i));
        // Cleared once the value has been stored, so that the core's next change is seen as new.
        flag.ClearDirty();
    }
}

}  // namespace

// Members are initialised in the order of their declaration, not of this list. m_hasCore must come
// before m_core, which moves the pointer away, and m_core before the members that read its
// descriptors.
CAudioPluginInternalsBase::CAudioPluginInternalsBase(std::unique_ptr<DSP::IFilter> core,
                                                     std::unique_ptr<IPluginGUI> editor,
                                                     const CProductInfo* productInfo, IStaticSettings& staticSettings,
                                                     double defaultRefreshRate)
    : m_staticSettings(staticSettings),
      m_hasCore(core != nullptr),
      m_core(core ? std::move(core) : std::make_unique<CEmptyCore>()),
      m_bypassInfo(1, &GetBypassInfo()),
      m_inputInfos(m_bypassInfo, m_core->GetInputParamInfos()),
      m_curves(m_core->GetCurveInfos(), m_core->GetCurves(), m_outputsLock),
      m_strings(m_core->GetStringInfos(), m_core->GetStringValues(), m_outputsLock),
      m_surfaces(m_core->GetSurfaceInfos(), m_core->GetSurfaces(), m_outputsLock),
      m_controller(m_core->GetOutputParamInfos().GetCount(), m_inputInfos.GetCount()),
      m_history(this, kMaxUndoStates),
      m_editor(std::move(editor)) {
    // Copied, so the caller's object is not needed afterwards.
    if (productInfo) m_productInfo.emplace(*productInfo);
    FollowGlobalSettings(defaultRefreshRate);
    m_presets = LoadPresets();
}

// Runs before any member is destroyed, while the editor and the model can still let go of the
// connections.
CAudioPluginInternalsBase::~CAudioPluginInternalsBase() { Disconnect(); }

// Both arguments are kept as pointers, so they must stay alive until Disconnect.
void CAudioPluginInternalsBase::Connect(IInputParams& inputParams, const IOutputParams& outputParams) {
    m_connections.productInfo = &GetProductInfo();
    // Null tells users of the connections that there is no real core, even though m_core then
    // holds the empty one.
    m_connections.processInfo = m_hasCore ? &m_core->GetProcessInfo() : nullptr;
    m_connections.inputParams = &inputParams;
    m_connections.outputParams = &outputParams;
    m_connections.curves = &m_curves;
    m_connections.strings = &m_strings;
    m_connections.surfaces = &m_surfaces;
    m_connections.model = &m_model;
    m_connections.pluginState = this;
    m_connections.historyManager = &m_history;
    m_connections.midiController = &m_controller;
    m_connections.defaultSettings = &m_staticSettings.GetDefaultSettings();
    m_connections.midiInputDefault = &m_midiInputDefault;
    m_connections.midiOutputDefault = &m_midiOutputDefault;
    m_connections.automationOutputDefault = &m_automationDefault;
    m_connections.presets = m_presets.get();
    m_connections.dataPaths = &m_staticSettings.GetDataPaths();

    // All pointers are filled in by now, as the model and the editor receive the whole set. The
    // model goes first because the editor's skin refers to its objects.
    m_model.Connect(&m_connections);
    if (m_editor) m_editor->SetPlugin(&m_connections);
}

void CAudioPluginInternalsBase::Disconnect() {
    // The editor's skin refers to objects of the model.
    if (m_editor) m_editor->SetPlugin(nullptr);
    // The model lets go before the connections it points to are changed.
    m_model.Connect(nullptr);
    m_connections.Assign(nullptr);
}

void CAudioPluginInternalsBase::SetSampleRate(double rate, bool& resetParams) {
    m_outputSync.SetSampleRate(rate);
    m_bypassManager.SetSampleRate(rate);
    // Has to follow the bypass manager's SetSampleRate, because the step is computed from the rate
    // stored there.
    m_bypassManager.UpdateFadeStep();
    m_core->SetSampleRate(rate, resetParams);
}

// The core's own sync takes precedence; m_outputSync serves cores that have none.
DSP::IOutputDataSync& CAudioPluginInternalsBase::GetOutputDataSync() {
    DSP::IOutputDataSync* ownSync = m_core->GetOutputDataSync();
    return ownSync ? *ownSync : m_outputSync;
}

void CAudioPluginInternalsBase::CountOutputSamples(int count) {
    // A core with its own sync counts for itself, and counting here as well would serve nothing.
    if (!m_core->GetOutputDataSync()) m_outputSync.AddSamples(count);
}

// Call it after the core's UpdateOutputs, and not while the core is processing: the lock protects
// the copies made here, while the core itself takes none.
void CAudioPluginInternalsBase::PublishDynamicOutputs() {
    const Core::CAutoLock guard(m_outputsLock);
    StoreDirty(m_curves, m_core->GetCurves(), m_core->GetCurveDirtyFlags());
    StoreDirty(m_surfaces, m_core->GetSurfaces(), m_core->GetSurfaceDirtyFlags());
    // Strings have no dirty flags, so each one is stored every time.
    for (int i = 0; i < m_strings.GetCount(); ++i) m_strings.Store(i, m_core->GetStringValues().GetValue(i));

    // Announced only after everything is stored, so that a listener to one kind finds the others
    // up to date too.
    m_curves.AnnounceChanges();
    m_surfaces.AnnounceChanges();
    m_strings.AnnounceChanges();
}

const CProductInfo& CAudioPluginInternalsBase::GetProductInfo() const {
    return m_productInfo ? *m_productInfo : m_core->GetProductInfo();
}

// Returns a copy made under the lock; a reference would let the caller read the name while
// SetProgramName replaces it.
Core::CCharString CAudioPluginInternalsBase::GetProgramName() const {
    const Core::CAutoLock guard(m_programNameLock);
    return m_programName;
}

void CAudioPluginInternalsBase::SetProgramName(const Core::CCharString& name) {
    const Core::CAutoLock guard(m_programNameLock);
    m_programName = name;
}

void CAudioPluginInternalsBase::FollowGlobalSettings(double defaultRefreshRate) {
    CAudioPluginDefaultSettings& global = m_staticSettings.GetDefaultSettings();
    global.SetDefaultOutputRefreshRate(defaultRefreshRate);
    m_staticSettings.Init(m_inputInfos, GetOutputParamInfos());

    // Subscribes first and then calls the handler once, which applies the current setting and
    // leaves no gap in which a change could be missed. The listeners capture this, so they must
    // not outlive the object.
    const auto follow = [this](Core::IEventProvider& event, void (CAudioPluginInternalsBase::*onChanged)()) {
        m_globalSettingsListeners.emplace_back(event, [this, onChanged] { (this->*onChanged)(); });
        (this->*onChanged)();
    };
    follow(global.GetInputCCSettingsChangedEvent(), &CAudioPluginInternalsBase::OnMIDIInputSettingsChanged);
    follow(global.GetOutputCCSettingsChangedEvent(), &CAudioPluginInternalsBase::OnMIDIOutputSettingsChanged);
    follow(global.GetAutomationSettingsChangedEvent(), &CAudioPluginInternalsBase::OnAutomationSettingsChanged);
    follow(global.GetOutputRefreshRateChangedEvent(), &CAudioPluginInternalsBase::OnOutputRefreshRateChanged);
    m_outputSync.SetRefreshRate(global.GetOutputRefreshRate());
}

void CAudioPluginInternalsBase::OnMIDIInputSettingsChanged() {
    // An instance that does not use the default keeps its own settings when the global ones
    // change. The next two handlers work the same way.
    if (!m_midiInputDefault.GetValue()) return;
    m_staticSettings.GetDefaultSettings().GetInputCCSettings(m_controller.GetMIDIInputSettings());
}

void CAudioPluginInternalsBase::OnMIDIOutputSettingsChanged() {
    if (!m_midiOutputDefault.GetValue()) return;
    m_staticSettings.GetDefaultSettings().GetOutputCCSettings(m_controller.GetMIDIOutputSettings());
}

void CAudioPluginInternalsBase::OnAutomationSettingsChanged() {
    if (!m_automationDefault.GetValue()) return;
    m_staticSettings.GetDefaultSettings().GetAutomationSettings(m_controller.GetAutomationOutputSettings());
}

void CAudioPluginInternalsBase::OnOutputRefreshRateChanged() {
    // Goes to whichever sync is in use, so a core that counts for itself follows the global rate
    // too.
    GetOutputDataSync().SetRefreshRate(m_staticSettings.GetDefaultSettings().GetOutputRefreshRate());
}

std::unique_ptr<IPresets> CAudioPluginInternalsBase::LoadPresets() {
    // If the factory file cannot be loaded, the legacy presets take its place, so the result is
    // never null.
    if (m_presetBank.LoadFromFile(m_staticSettings.GetDataPaths().GetFactoryPresetsFile())) {
        return std::make_unique<CAudioPluginXMLPresets>(*this);
    }
    return std::make_unique<CAudioPluginLegacyPresets>(*this);
}

}  // namespace Quarn::Audio::Plugin
