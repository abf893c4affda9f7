#include "Quarn/SkinEngine/UI/GUISkinWindow.h"

#include <optional>

#include "Quarn/GUI/ResourcesManager.h"
#include "Quarn/Serialization/DataStream.h"
#include "Quarn/Serialization/HistoryManager.h"
#include "Quarn/SkinEngine/Model/ItemBudget.h"
#include "Quarn/SkinEngine/UI/ScopedWindowOpacity.h"
#include "Quarn/SkinEngine/UI/SkinUIFactory.h"
#include "Quarn/System/AllocationGuard.h"

namespace Quarn::SkinEngine {
namespace {

constexpr int kStateVersion = 2;
constexpr Core::C2DSize kEmptySkinSize{20, 20};

/// Maps 0 to an alpha of 35: a window that has vanished altogether could not be brought back.
float ToOwnerOpacity(float opacity) { return (GUI::ClampOpacity(opacity) * 220 + 35.5f) * (1.0f / 255); }

/// Keeps the pictures that some editor still shows, and so also those that this skin has just taken.
void DropUnusedImages() { GUI::CResourcesManager::Instance().Clear(false); }

}  // namespace

CGUISkinWindow::CGUISkinWindow()
    : CWidgetEventsTarget(m_defaultEventsTarget),
      CMouseTarget(&m_defaultMouseTarget),
      m_factory(std::make_unique<CSkinUIFactory>(*this, &m_log, m_parser, GUI::CResourcesManager::Instance())) {}

CGUISkinWindow::~CGUISkinWindow() {
    Destroy();
    UnloadSkin();
    // A closed window may die on any thread; the cache lets any thread drop what nobody holds.
    DropUnusedImages();
}

Containers::INamedAttributes& CGUISkinWindow::GetPredefinedVariables() { return m_factory->GetPredefinedVariables(); }

ISkinModelExposure* CGUISkinWindow::PreParseSkin(const char* path) {
    const bool isParsed = m_factory->PreParseModel(path);
    return FinishPass() && isParsed ? &m_skinData.GetModel().GetExposure() : nullptr;
}

bool CGUISkinWindow::Create(IWidget& parent) {
    if (CCustomWidget::Create(parent)) return true;
    UnloadSkin();
    return false;
}

bool CGUISkinWindow::OnOpen(const GUI::IWindowCreateEvent& event) {
    ResetAppearance();
    if (CWidgetEventsTarget::OnOpen(event) && LoadSkin()) return true;
    UnloadSkin();
    return false;
}

void CGUISkinWindow::OnClose(const GUI::IEvent& event) {
    if (m_isLoaded) m_skinData.GetModel().SaveState(m_savedState);
    CWidgetEventsTarget::OnClose(event);
    // The pictures stay for the next opening, which the next skin's build will drop if it does not use them.
    UnloadSkin();
}

void CGUISkinWindow::OnMove(const GUI::IPositionEvent& event) {
    CWidgetEventsTarget::OnMove(event);
    ReapplyWindowOpacity();
}

void CGUISkinWindow::ResetAppearance() {
    m_windowOpacity = 1;
    SetAutoFocus(false);

    // An earlier skin that the window drew by itself may have changed these.
    Enable(true);
    SetOpacity(1);
    SetOverlapped(false);
    SetCursor(GUI::CCursor::Create(GUI::ECursorKind::Normal).get());
}

bool CGUISkinWindow::LoadSkin() {
    m_skinData.GetModel().GetObjects().Add("model_thread", CreateEntry<Core::IRefreshTime>(m_modelInvoker));
    bool isParsed = false;
    // A load that runs out of memory fails as any other: the editor goes on to its next skin.
    if (!System::GuardAllocation("loading a skin", [&] { isParsed = m_factory->Parse(m_skinPath.GetString()); })) {
        m_log.Log(Core::EMessageKind::Error, "Out of memory");
    }
    m_parser.ResetElementHandlers();
    m_factory->ResetHandlerState();

    const bool hasNoErrors = FinishPass();
    if (GetSize().width == 0 || GetSize().height == 0) SetSize(kEmptySkinSize);
    if (isParsed && hasNoErrors) StartSkin();
    return m_isLoaded;
}

bool CGUISkinWindow::FinishPass() {
    const bool hasErrors = m_log.CountFrom(Core::EMessageKind::Error) > 0;
    if (m_showReport) Report(m_log);
    m_log.Clear();
    return !hasErrors;
}

void CGUISkinWindow::StartSkin() {
    // Nobody listens yet, so this neither marks the host's project as changed nor makes an undo step. What the state
    // builds is the load's work, whatever the skin itself had it do.
    ISkinModel& model = m_skinData.GetModel();
    std::optional<CDetachedLoad> continued;
    if (const auto& load = m_factory->GetLastLoad())
        continued.emplace(&m_log, "the saved state", load->bytes, load->spent);
    model.RestoreState(m_savedState);
    continued.reset();
    DropUnusedImages();
    m_modelChangedListener = {model.GetStateChangedEvent(), m_modelChangedCommand};
    ListenForGestureChanges();

    m_modelInvoker.Start();
    m_threadedTimer.Enable(m_skinData.GetValue() != ERefreshPriority::Default);
    SetLoaded(true);
}

void CGUISkinWindow::UnloadSkin() {
    m_threadedTimer.Enable(false);
    m_modelInvoker.Stop();
    m_modelInvoker.RunPending();
    m_modelChangedListener.Reset();
    m_gestureChangeListener.Reset();

    m_skinData.Clear();
    m_modelInvoker.RunPending();
    m_background.reset();
    m_ownerOpacity.reset();
    // Items that were added at run time may have logged errors, which must not count against the next skin.
    m_log.Clear();
    SetLoaded(false);
}

void CGUISkinWindow::SetLoaded(bool loaded) {
    if (std::exchange(m_isLoaded, loaded) != loaded) m_loadedEvent.Notify();
}

void CGUISkinWindow::ListenForGestureChanges() {
    m_gestureChangeListener = {m_skinData.GetModel().GetStateModifiedEvent(), m_gestureChangeCommand};
}

void CGUISkinWindow::SetRefreshPriority(ERefreshPriority priority) {
    if (priority == m_skinData.GetValue()) return;
    m_skinData.SetValue(priority);
    m_timerSerializer.SetTimerProvider(priority == ERefreshPriority::Default ? &GetTimerProvider() : &m_threadedTimer);
}

void CGUISkinWindow::SetBackground(std::unique_ptr<Graphics::I2DGraphics> background) {
    m_background = std::move(background);
    if (m_background) m_background->SetSize(GetSize());
}

void CGUISkinWindow::SetWindowOpacity(float opacity) {
    const bool changed = std::exchange(m_windowOpacity, opacity) != opacity;
    if (const HWND owner = GetOwnerHandle()) {
        if (!m_ownerOpacity || m_ownerOpacity->GetWindow() != owner) {
            m_ownerOpacity = std::make_unique<CScopedWindowOpacity>(owner);
        }
        m_ownerOpacity->SetOpacity(ToOwnerOpacity(opacity));
    }
    if (changed) m_windowOpacityChanged.Notify();
}

float CGUISkinWindow::GetWindowOpacity() const {
    const HWND owner = GetOwnerHandle();
    return owner && !CScopedWindowOpacity::IsLayered(owner) ? 1 : m_windowOpacity;
}

void CGUISkinWindow::ReapplyWindowOpacity() {
    if (m_ownerOpacity) SetWindowOpacity(m_windowOpacity);
}

void CGUISkinWindow::OnLeftClick(const GUI::IMouseEvent& event) {
    if (m_menuAction && event.IsModifierDown(GUI::EModifier::Control)) m_menuAction->Execute();
}

void CGUISkinWindow::OnRightClick(const GUI::IMouseEvent&) {
    if (m_menuAction) m_menuAction->Execute();
}

void CGUISkinWindow::OnModelChanged() {
    GetThreadInvoker().Post([this] { m_modifiedEvent.Notify(); });
}

void CGUISkinWindow::OnSkinReleased() {
    if (m_changedDuringGesture.exchange(false) && m_historyManager && !m_isUndoPaused) m_historyManager->SaveState();
}

bool CGUISkinWindow::Serialize(Serialization::IWriteDataStream& stream) const {
    if (m_isLoaded) m_skinData.GetModel().SaveState(m_savedState);
    const bool hasVersion = stream.WriteInt("version", kStateVersion);
    return stream.WriteObject("state", m_savedState) && hasVersion;
}

bool CGUISkinWindow::DeSerialize(const Serialization::IReadDataStream& stream) {
    int version = 0;
    const bool hasVersion = stream.ReadInt("version", version);
    if (version < kStateVersion) {
        // The lists stood beside the version then.
        m_savedState.DeSerialize(stream);
    } else if (!stream.ReadObject("state", m_savedState)) {
        m_savedState.Clear();
    }

    if (m_isLoaded) {
        // Whoever reads a state, the host above all, may be in no position to have a box open.
        const Core::CScopedFlag quiet = m_reports.Mute();
        m_gestureChangeListener.Reset();
        m_skinData.GetModel().RestoreState(m_savedState);
        ListenForGestureChanges();
    }
    return hasVersion;
}

}  // namespace Quarn::SkinEngine
