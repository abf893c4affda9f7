#include "Quarn/Audio/Plugin/Editor/AudioPluginSkinGUI.h"

#include "Quarn/Audio/Plugin/AudioPluginModel.h"
#include "Quarn/Audio/Plugin/Settings/AudioPluginFilePaths.h"
#include "Quarn/Core/FilePath.h"
#include "Quarn/GUI/Native/WidgetRegistry.h"
#include "Quarn/Serialization/DataStream.h"

namespace Quarn::Audio::Plugin {
namespace {

constexpr const char* kUseDefaultKey = "useDefault";
constexpr const char* kSkinFileKey = "skinFile";

}  // namespace

CAudioPluginSkinGUI::CAudioPluginSkinGUI(const char* webAddress)
    : m_webAddress(webAddress),
      m_dataFolder(GetPluginDataFolder()),
      m_modifiedForwarder(m_window.GetModifiedEvent(), [this] { m_modified.Notify(); }),
      m_reportListener(m_window.GetReports().GetAddedEvent(), [this] { OnReportAdded(); }) {
    m_window.SetMenuAction(m_openMenu.get());
}

CAudioPluginSkinGUI::~CAudioPluginSkinGUI() {
    m_modifiedForwarder.Reset();
    SetPlugin(nullptr);
}

void CAudioPluginSkinGUI::SetPlugin(const IPluginGUIConnections* connections) {
    m_modelChangedListener.Reset();
    m_gestureChangeListener.Reset();
    Close();

    const Core::CAutoLock guard(m_lock);
    m_undo.reset();
    m_redo.reset();
    m_connections.Assign(connections);
    AttachToPlugin();
}

void CAudioPluginSkinGUI::AttachToPlugin() {
    Serialization::IHistoryManager* const history = m_connections.GetHistoryManager();
    m_window.SetHistoryManager(history);
    if (history) MakeHistoryActions(*history);
    if (const IAudioPluginModel* const model = m_connections.GetModel()) {
        m_modelChangedListener = {model->GetChangeEvent(), m_window.GetModelChangedCommand()};
        m_gestureChangeListener = {model->GetSecondChangeEvent(), m_window.GetGestureChangeCommand()};
    }
    if (const IAudioPluginDataPath* const paths = m_connections.GetDataPaths()) m_dataFolder = paths->GetDataFolder();
    m_skinPath = GetGlobalSkinPath();
}

bool CAudioPluginSkinGUI::Open(HWND parent) {
    if (!parent) return false;
    if (m_isolation.IsCreated() && m_window.IsCreated()) {
        GUI::ReparentNativeWindow(m_isolation.GetHandle(), parent);
        m_isolation.SetSize(m_window.GetSize());
        m_window.ReapplyWindowOpacity();
        return true;
    }

    Close();
    if (!CreateIsolationWidget(parent)) return false;
    m_resizeListener = {m_window.GetSizeChangedEvent(), [this] { OnWindowResized(); }};
    const GUI::CLifetimeWatch opening = m_opening.Watch();
    LoadSkinWithFallback();
    if (!opening.IsAlive()) return true;

    m_isolation.SetSize(m_window.GetSize());
    m_isolation.BringToFront();
    // The first undo then leads back to what the user saw on opening, with all that the host has changed until now.
    if (Serialization::IHistoryManager* const history = m_connections.GetHistoryManager()) history->UpdateState();
    return true;
}

bool CAudioPluginSkinGUI::CreateIsolationWidget(HWND parent) {
    const Core::CAutoLock guard(m_lock);
    m_isolation.SetPosition({});
    m_isolation.SetVisible(false);
    return m_isolation.Create(parent);
}

void CAudioPluginSkinGUI::Close() {
    m_opening.Renew();
    m_closing.Notify();
    m_resizeListener.Reset();
    // Unloading may wait for other threads, so it is done outside the lock, while state calls still come to this one.
    m_window.Destroy();
    m_window.GetReports().Clear();

    const Core::CAutoLock guard(m_lock);
    m_isolation.Destroy();
}

void CAudioPluginSkinGUI::Show(bool show) {
    if (show != m_window.IsShown()) m_isolation.SetVisible(show);
}

void CAudioPluginSkinGUI::SetRect(const Core::C2DRectangle& rectangle) {
    m_isolation.SetPosition(rectangle.GetTopLeft());
    m_isolation.SetSize(rectangle.GetSize());
    m_window.SetSize(rectangle.GetSize());
}

void CAudioPluginSkinGUI::Invalidate() { m_isolation.InvalidateNativeRect(m_isolation.GetClientArea(), true); }

void CAudioPluginSkinGUI::OnWindowResized() {
    if (!m_window.IsCreated()) return;
    m_isolation.SetSize(m_window.GetSize());
    m_window.GetThreadInvoker().Post([this] { NotifySizeChanged(); });
}

void CAudioPluginSkinGUI::OnReportAdded() {
    m_isolation.GetThreadInvoker().Post([this] { ShowSkinReports(); });
}

void CAudioPluginSkinGUI::LeaveGlobalSettings(Core::TValue<bool>* useGlobal) {
    // Outside a gesture the change is not the user's: a state was read, or the global settings were edited.
    if (useGlobal && m_window.GetContent().IsCaptured()) useGlobal->SetValue(false);
}

void CAudioPluginSkinGUI::RecordUndoStep() {
    if (Serialization::IHistoryManager* const history = m_connections.GetHistoryManager()) history->SaveState();
}

bool CAudioPluginSkinGUI::TellUser(const char* text, const char* caption, GUI::EMessageBoxIcon icon) {
    const GUI::CLifetimeWatch opening = m_opening.Watch();
    GUI::ShowMessageBox(m_isolation.GetHandle(), text, caption, icon);
    return opening.IsAlive();
}

bool CAudioPluginSkinGUI::Serialize(Serialization::IWriteDataStream& stream) const {
    bool written = false;
    RunStateCall([&] { written = SerializeOnGUIThread(stream); });
    return written;
}

bool CAudioPluginSkinGUI::DeSerialize(const Serialization::IReadDataStream& stream) {
    RunStateCall([&] { DeSerializeOnGUIThread(stream); });
    return true;
}

void CAudioPluginSkinGUI::RunStateCall(const std::function<void()>& call) const {
    // Unlike the skinned window, the isolation widget lasts through a change of skin. It refuses the call while the
    // editor is closed, and the editor may have been opened again by the time that we hold the lock.
    constexpr int kMostAttempts = 100;
    for (int attempt = 1; !m_isolation.GetThreadInvoker().Call(call); ++attempt) {
        const Core::CAutoLock guard(m_lock);
        if (!m_isolation.IsCreated() || attempt == kMostAttempts) return call();
    }
}

bool CAudioPluginSkinGUI::SerializeOnGUIThread(Serialization::IWriteDataStream& stream) const {
    bool written = stream.WriteBool(kUseDefaultKey, m_useDefault);
    if (!m_useDefault) {
        Core::CCharString file = m_skinPath;
        Core::MakeRelativePath(file, m_dataFolder.GetString());
        written &= stream.WriteString(kSkinFileKey, file.GetString());
    }
    return m_window.Serialize(stream) && written;
}

void CAudioPluginSkinGUI::DeSerializeOnGUIThread(const Serialization::IReadDataStream& stream) {
    // Another skin ends the user's press, after the parameters and before the rest of the plug-in's state. Whoever
    // reads the state makes its own step, if any, once it is whole.
    const Core::CScopedFlag undoPause = m_window.PauseUndoSteps();
    const Core::CCharString previousPath = m_skinPath;
    const bool previousUseDefault = m_useDefault;

    const bool namesOwnSkin = stream.ReadBool(kUseDefaultKey, m_useDefault) && !m_useDefault;
    if (Core::CCharString file; namesOwnSkin && stream.ReadString(kSkinFileKey, file)) {
        Core::MakeAbsolutePath(file, m_dataFolder.GetString());
        m_skinPath = file;
    }
    if (m_useDefault) m_skinPath = GetGlobalSkinPath();

    if (m_window.IsLoaded() && (m_useDefault != previousUseDefault || m_skinPath != previousPath)) ReplaceSkin();
    m_window.DeSerialize(stream);
}

}  // namespace Quarn::Audio::Plugin
