#pragma once

#include <atomic>

#include "Quarn/Core/ScopedFlag.h"
#include "Quarn/CoreUtilities/MemMessageLog.h"
#include "Quarn/GUI/Native/Widget.h"
#include "Quarn/SkinEngine/Parser/SkinParser.h"
#include "Quarn/SkinEngine/UI/GUISkinData.h"
#include "Quarn/SkinEngine/UI/ISkinWindow.h"
#include "Quarn/SkinEngine/UI/ReportQueue.h"
#include "Quarn/System/ThreadInvokerSerializer.h"
#include "Quarn/System/ThreadedTimer.h"
#include "Quarn/System/TimerSerializer.h"

namespace Quarn::Serialization {
class IHistoryManager;
}

namespace Quarn::SkinEngine {

class CScopedWindowOpacity;
class CSkinUIFactory;

/// The child window that shows a skin. Creating it loads the skin, and fails when that has an error; destroying it
/// unloads the skin. The values of the skin's persistent objects outlast both, and are what it serialises. [GUI thread]
class CGUISkinWindow : public GUI::CCustomWidget,
                       public ISkinWindow,
                       public virtual Serialization::ISerializable,
                       private GUI::CWidgetEventsTarget,
                       private GUI::CMouseTarget {
public:
    CGUISkinWindow();
    ~CGUISkinWindow() override;

    /// The variables that every skin starts with.
    Containers::INamedAttributes& GetPredefinedVariables();
    /// Learns which ids a skin refers to, so that the objects among them can be added to the content's model before the
    /// window is created. Null when the file has an error.
    ISkinModelExposure* PreParseSkin(const char* path);
    /// The file that the next creation loads.
    void SetSkinPath(const char* path) { m_skinPath = path; }
    /// After a failure the content is empty again, objects that were added to its model included.
    bool Create(IWidget& parent) override;

    /// Whether each pass leaves a report, as it does at first.
    void SetShowReport(bool show) { m_showReport = show; }
    /// Gets one step for each gesture that changed something. Borrowed; may be null.
    void SetHistoryManager(Serialization::IHistoryManager* manager) { m_historyManager = manager; }
    /// While the result lives, a gesture that ends, as one does when the skin is unloaded, makes no step: a state that
    /// is being read is not whole yet.
    [[nodiscard]] Core::CScopedFlag PauseUndoSteps() { return Core::CScopedFlag(m_isUndoPaused); }
    /// Runs for a right click or a Ctrl-click that no widget takes. Borrowed; may be null.
    void SetMenuAction(Core::ICommand* action) { m_menuAction = action; }

    /// For the change events of objects outside the skin. The first has `GetModifiedEvent` fire soon, and the second
    /// makes the gesture in progress an undo step. Both may be executed on any thread.
    Core::ICommand& GetModelChangedCommand() { return m_modelChangedCommand; }
    Core::ICommand& GetGestureChangeCommand() { return m_gestureChangeCommand; }
    Core::IEventProvider& GetModifiedEvent() const { return m_modifiedEvent; }

    /// Call it when the window has come under another top-level window: the skin's opacity, if it has one, moves there.
    void ReapplyWindowOpacity();
    Core::IEventProvider& GetWindowOpacityChangedEvent() const { return m_windowOpacityChanged; }

    const char* GetAuthor() const { return m_author.GetString(); }
    const char* GetComment() const { return m_comment.GetString(); }
    const char* GetName() const { return m_name.GetString(); }
    const char* GetLanguageVersion() const { return m_languageVersion.GetString(); }
    const char* GetEngineVersion() const { return m_engineVersion.GetString(); }

    void SetAuthor(const char* author) override { m_author = author; }
    void SetComment(const char* comment) override { m_comment = comment; }
    void SetName(const char* name) override { m_name = name; }
    void SetLanguageVersion(const char* version) override { m_languageVersion = version; }
    void SetEngineVersion(const char* version) override { m_engineVersion = version; }
    void SetShowInfo(bool show) override { m_showInfo = show; }
    void SetShowWarnings(bool show) override { m_showWarnings = show; }
    CSkinReportQueue& GetReports() override { return m_reports; }
    ISkinUI& GetContent() override { return m_skinData; }
    void SetRefreshPriority(ERefreshPriority priority) override;
    bool IsLoaded() const override { return m_isLoaded; }
    Core::IEventProvider& GetLoadedEvent() const override { return m_loadedEvent; }
    void SetBackground(std::unique_ptr<Graphics::I2DGraphics> background) override;
    void SetWindowOpacity(float opacity) override;
    float GetWindowOpacity() const override;

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    /// A state that cannot be read resets the skin. False when there is not even a version.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    Graphics::I2DGraphics* GetGraphics() override { return m_background.get(); }
    GUI::IWidgetEventsTarget& GetEventsTarget() override { return *this; }
    GUI::IMouseTarget& GetMouseTarget() override { return *this; }

protected:
    /// Keeps for the user what a pass has logged.
    virtual void Report(CoreUtilities::CMemMessageLog& log) { m_reports.Add(log, m_showWarnings, m_showInfo); }

private:
    bool OnOpen(const GUI::IWindowCreateEvent& event) override;
    void OnClose(const GUI::IEvent& event) override;
    void OnMove(const GUI::IPositionEvent& event) override;
    void OnLeftClick(const GUI::IMouseEvent& event) override;
    void OnRightClick(const GUI::IMouseEvent& event) override;

    void ResetAppearance();
    bool LoadSkin();
    /// Reports on a pass and empties the log. False when the pass logged an error.
    bool FinishPass();
    void StartSkin();
    /// Safe without a skin.
    void UnloadSkin();
    void SetLoaded(bool loaded);
    void ListenForGestureChanges();

    void OnModelChanged();
    void OnGestureChange() { m_changedDuringGesture = true; }
    void OnSkinCaptured() { m_changedDuringGesture = false; }
    void OnSkinReleased();

    Core::CCharString m_skinPath;
    Core::CCharString m_author;
    Core::CCharString m_comment;
    Core::CCharString m_name;
    Core::CCharString m_languageVersion;
    Core::CCharString m_engineVersion;
    bool m_showReport = true;
    bool m_showWarnings = true;
    bool m_showInfo = false;
    bool m_isLoaded = false;
    mutable CSkinModelState m_savedState;

    std::unique_ptr<Graphics::I2DGraphics> m_background;
    float m_windowOpacity = 1;
    std::unique_ptr<CScopedWindowOpacity> m_ownerOpacity;  // null until the skin sets an opacity

    Serialization::IHistoryManager* m_historyManager = nullptr;
    Core::ICommand* m_menuAction = nullptr;
    bool m_isUndoPaused = false;
    std::atomic<bool> m_changedDuringGesture = false;
    Core::TCommand<CGUISkinWindow> m_modelChangedCommand{*this, &CGUISkinWindow::OnModelChanged};
    Core::TCommand<CGUISkinWindow> m_gestureChangeCommand{*this, &CGUISkinWindow::OnGestureChange};
    mutable Core::CEventProvider m_loadedEvent;
    mutable Core::CEventProvider m_modifiedEvent;
    mutable Core::CEventProvider m_windowOpacityChanged;

    CoreUtilities::CMemMessageLog m_log;
    CSkinReportQueue m_reports;
    System::CThreadedTimer m_threadedTimer{GetThreadInvoker()};
    System::CTimerSerializer m_timerSerializer{GetTimerProvider()};
    System::CThreadInvokerSerializer m_modelInvoker{GetThreadInvoker(), m_timerSerializer};
    CGUISkinData m_skinData{m_timerSerializer, m_modelInvoker, &m_log};
    CSkinParser m_parser{&m_log};
    std::unique_ptr<CSkinUIFactory> m_factory;

    Core::CScopedListener m_captureListener{m_skinData.GetCaptureEvent(), [this] { OnSkinCaptured(); }};
    Core::CScopedListener m_releaseListener{m_skinData.GetReleaseEvent(), [this] { OnSkinReleased(); }};
    Core::CScopedListener m_modelChangedListener;
    Core::CScopedListener m_gestureChangeListener;
};

}  // namespace Quarn::SkinEngine
