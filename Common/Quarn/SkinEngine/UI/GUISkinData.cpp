/*
 * Takes a skin's interface down in a fixed order and merges the mouse captures of many sources
 * into one. Disconnect detaches and Clear deletes, and Clear runs Disconnect first so that nothing
 * is deleted while still connected. The capture events go out when the set of captured sources
 * stops being empty and when it becomes empty again.
 */
#include "Quarn/SkinEngine/UI/GUISkinData.h"

#include "Quarn/GUI/LightWidgets/ILightWidget.h"
#include "Quarn/GUI/WidgetInterfaces.h"
#include "Quarn/Layout/TableLayoutCell.h"
#include "Quarn/System/Win32.h"

namespace Quarn::SkinEngine {

CGUISkinData::CGUISkinData(System::ITimerProvider& timerProvider, System::IThreadInvoker& threadInvoker,
                           Core::IMessageLog* log)
    : m_model(timerProvider, threadInvoker, log) {}

CGUISkinData::~CGUISkinData() { Clear(); }

void CGUISkinData::Disconnect() {
    // Comes first so that the cells do not lay themselves out again while the steps below take
    // things apart.
    for (const auto& cell : m_layoutCells) cell->SetAutoUpdate(false);

    // The model goes first, or its links would pass on the values of the placeholders that the widgets return to.
    m_model.Disconnect();
    // The list is emptied before its commands run, so a second Disconnect, such as the one in
    // Clear, does not run them again.
    for (const auto& connection : std::exchange(m_connections, {})) connection->Execute();
    m_disconnectEvent.Notify();

    for (const auto& cell : m_layoutCells) cell->DetachFromParent();
    // These are bare pointers to rows owned elsewhere, so they are given up before Clear deletes
    // the cells.
    for (Layout::ITableLayoutRow* row : std::exchange(m_tableRows, {})) row->Remove();
    for (const auto& widget : m_nativeWidgets) widget->Destroy();
    for (const auto& widget : m_lightWidgets) widget->SetParent(nullptr);
}

void CGUISkinData::Clear() {
    // Dropping the listeners and the set before Disconnect is what keeps an open gesture from
    // sending a release event.
    m_captureSources.clear();
    m_capturedSources.clear();
    Disconnect();

    // Each refers to what follows it.
    m_model.Clear();
    m_layoutCells.clear();
    m_nativeWidgets.clear();
    m_lightWidgets.clear();
    for (const Core::CCharString& path : std::exchange(m_fontFiles, {})) {
        RemoveFontResourceExA(path.GetString(), FR_PRIVATE, nullptr);
    }
}

void CGUISkinData::AddNativeWidget(std::unique_ptr<GUI::IWidget> widget) {
    m_nativeWidgets.push_back(std::move(widget));
}

void CGUISkinData::AddLightWidget(std::unique_ptr<GUI::ILightWidget> widget) {
    m_lightWidgets.push_back(std::move(widget));
}

void CGUISkinData::AddLayoutCell(std::unique_ptr<Layout::ILayoutCell> cell) {
    m_layoutCells.push_back(std::move(cell));
}

void CGUISkinData::AddConnection(std::unique_ptr<Core::ICommand> disconnect) {
    m_connections.push_back(std::move(disconnect));
}

void CGUISkinData::AddCaptureSource(const Core::IConstCapture& source) {
    m_captureSources.push_back({&source,
                                {source.GetCaptureEvent(), [this, &source] { OnSourceCaptured(source); }},
                                {source.GetReleaseEvent(), [this, &source] { OnSourceReleased(source); }}});
}

void CGUISkinData::RemoveCaptureSource(const Core::IConstCapture& source) {
    // The listeners go first; the call below then ends a gesture that the source still had open,
    // which would otherwise leave the skin captured for good.
    std::erase_if(m_captureSources, [&source](const SCaptureSource& entry) { return entry.source == &source; });
    OnSourceReleased(source);
}

void CGUISkinData::OnSourceCaptured(const Core::IConstCapture& source) {
    // Asked before the insertion, as the set is never empty after it.
    const bool wasCaptured = IsCaptured();
    m_capturedSources.insert(&source);
    if (!wasCaptured) m_captureEvent.Notify();
}

void CGUISkinData::OnSourceReleased(const Core::IConstCapture& source) {
    // A release without a capture erases nothing and stays silent. With A and B captured, the
    // release of A sends no event and that of B does.
    if (m_capturedSources.erase(&source) > 0 && !IsCaptured()) m_releaseEvent.Notify();
}

}  // namespace Quarn::SkinEngine
