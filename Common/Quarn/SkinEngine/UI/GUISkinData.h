/*
 * Owns what a loaded skin is made of: its model, widgets, layout cells, font files and the
 * commands that undo its connections. A build fills the lists through the Add methods, and
 * Disconnect and Clear later empty them in two stages. It also presents the captures of separate
 * sources as one and keeps the skin's refresh priority.
 */
#pragma once

#include <set>
#include <vector>

#include "Quarn/SkinEngine/Model/SkinModel.h"
#include "Quarn/SkinEngine/UI/ISkinUI.h"

namespace Quarn::SkinEngine {

class CGUISkinData : public ISkinUI, public virtual Core::IDisconnect {
public:
    /// The arguments are the model's.
    CGUISkinData(System::ITimerProvider& timerProvider, System::IThreadInvoker& threadInvoker,
                 Core::IMessageLog* log = nullptr);
    // Clears while the members still exist, since the commands and listeners reach into them.
    ~CGUISkinData() override;

    /// Takes everything off the screen and cuts it loose from the model, but deletes nothing: a widget that is in the
    /// middle of handling an event may have caused this.
    void Disconnect() override;
    /// Disconnects and deletes everything. An open gesture ends without an event.
    void Clear();

    void AddFontFile(const char* path) override { m_fontFiles.emplace_back(path); }
    void AddNativeWidget(std::unique_ptr<GUI::IWidget> widget) override;
    void AddLightWidget(std::unique_ptr<GUI::ILightWidget> widget) override;
    void AddLayoutCell(std::unique_ptr<Layout::ILayoutCell> cell) override;
    // Borrows the row, unlike the widgets and cells, which are handed over.
    void AddTableRow(Layout::ITableLayoutRow& row) override { m_tableRows.push_back(&row); }
    void AddConnection(std::unique_ptr<Core::ICommand> disconnect) override;
    Core::IEventProvider& GetDisconnectEvent() const override { return m_disconnectEvent; }

    void AddCaptureSource(const Core::IConstCapture& source) override;
    void RemoveCaptureSource(const Core::IConstCapture& source) override;
    Core::IEventProvider& GetCaptureEvent() const override { return m_captureEvent; }
    Core::IEventProvider& GetReleaseEvent() const override { return m_releaseEvent; }
    bool IsCaptured() const override { return !m_capturedSources.empty(); }

    ERefreshPriority GetValue() const override { return m_refreshPriority; }
    // Stores the value and tells nobody; whoever changes it has to act on it.
    void SetValue(ERefreshPriority priority) override { m_refreshPriority = priority; }

    ISkinModel& GetModel() override { return m_model; }
    const ISkinModel& GetModel() const { return m_model; }

private:
    // The listeners are scoped, so erasing an entry also ends the listening. The source is
    // borrowed and has to stay alive until it is removed or the data is cleared.
    struct SCaptureSource {
        const Core::IConstCapture* source;
        Core::CScopedListener captureListener;
        Core::CScopedListener releaseListener;
    };

    void OnSourceCaptured(const Core::IConstCapture& source);
    void OnSourceReleased(const Core::IConstCapture& source);

    CSkinModel m_model;
    ERefreshPriority m_refreshPriority = ERefreshPriority::Default;

    std::vector<std::unique_ptr<GUI::IWidget>> m_nativeWidgets;
    std::vector<std::unique_ptr<GUI::ILightWidget>> m_lightWidgets;
    std::vector<std::unique_ptr<Layout::ILayoutCell>> m_layoutCells;
    std::vector<Layout::ITableLayoutRow*> m_tableRows;
    std::vector<Core::CCharString> m_fontFiles;
    // Run once by Disconnect, in the order in which they were added.
    std::vector<std::unique_ptr<Core::ICommand>> m_connections;
    // Mutable because the const getter hands out a provider that can be changed, as do those of
    // the two capture events.
    mutable Core::CEventProvider m_disconnectEvent;

    std::vector<SCaptureSource> m_captureSources;
    // The sources with a gesture open at the moment. Being a set, it counts a source once even if
    // its capture is reported twice.
    std::set<const Core::IConstCapture*> m_capturedSources;
    mutable Core::CEventProvider m_captureEvent;
    mutable Core::CEventProvider m_releaseEvent;
};

}  // namespace Quarn::SkinEngine
