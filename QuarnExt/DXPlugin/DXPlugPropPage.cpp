/*
 * Shows a filter's editor inside a host's property dialog. SetObjects picks the filter and takes
 * its editor, Activate opens that editor in the host's window and starts a timer window, and
 * CloseEditor undoes both. The timer window's handle is what marks the page as active, and its
 * ticks send output values to the filter's callback and then give the editor its idle time.
 * Changes in the editor travel the other way, to the site, as status codes. Calls to the editor,
 * the site or the callback can come back into the page, so flags change before such calls and
 * pointers are held or tested again around them.
 */
#include "QuarnExt/DXPlugin/DXPlugPropPage.h"

#include <cstdio>
#include <new>
#include <span>

#include "Quarn/Audio/Plugin/GUIConnections.h"
#include "Quarn/Audio/Plugin/PluginGUI.h"
#include "Quarn/Audio/Plugin/Settings/MIDIController.h"
#include "Quarn/Core/ScopedFlag.h"
#include "Quarn/Core/Text.h"
#include "Quarn/System/FloatingPointGuard.h"
#include "Quarn/System/ModuleFileName.h"

namespace QuarnExt::DXPlugin {

using namespace Quarn;

namespace {

constexpr UINT kTimerPeriodMs = 50;
constexpr size_t kTitleSize = 128;

// The module's address is part of the name, so two modules with this code in one process get
// different window class names.
std::string GetDummyClassName() {
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<void*>(System::GetThisModule()));
    return std::string(address) + "::_DummyDXPlugPropPageWindowClass64_";
}

// Edges become a position and a size: {10, 20, 110, 70} gives {10, 20, 100, 50}.
Core::C2DRectangle ToRectangle(const RECT& edges) {
    return {edges.left, edges.top, edges.right - edges.left, edges.bottom - edges.top};
}

IUnknown* FindFilter(std::span<IUnknown*> objects) {
    for (IUnknown* object : objects) {
        if (Query<IMediaParams>(object)) return object;
    }
    return nullptr;
}

}  // namespace

bool CDXPlugPropPage::CTimerWindow::Start(HWND parent) {
    if (!Create({.className = "_TimerWindowClass_", .classStyle = CS_OWNDC, .style = WS_CHILD, .parent = parent})) {
        return false;
    }
    // The timer ends with its window.
    SetTimer(GetHandle(), 0, kTimerPeriodMs, nullptr);
    return true;
}

bool CDXPlugPropPage::CTimerWindow::OnMessage(UINT message) {
    if (message != WM_TIMER) return false;
    // The host may let go of the page from within a call that it receives.
    const TComPtr<IPropertyPage> alive(&m_page);
    m_page.SendAutomationOutputs();
    m_page.OnTimer();
    return true;
}

CDXPlugPropPage::CDXPlugPropPage(IUnknown* outer) : TSimpleComObject(outer) {
    m_dummyWindow.Create({.className = GetDummyClassName(), .title = "Dummy", .position = {0, 0}, .size = {10, 10}});
}

CDXPlugPropPage::~CDXPlugPropPage() {
    // The site goes first, so whatever the editor reports while it closes finds no site to notify.
    m_site.Reset();
    CloseEditor();
}

bool CDXPlugPropPage::OpenEditor(HWND parent) {
    // Set before the call, because CloseEditor may run while Open still shows a dialog; it clears
    // the flag, and the test after Open sees that. If Open itself fails, the flag stays set and
    // the caller has to call CloseEditor.
    m_openedEditor = true;
    return m_editor->Open(parent) && m_openedEditor;
}

void CDXPlugPropPage::CloseEditor() {
    // The timer stops first, so no tick reaches an editor that is closing. The flag is cleared
    // before Close, so a nested call does not close the editor twice.
    m_timerWindow.Destroy();
    if (std::exchange(m_openedEditor, false)) m_editor->Close();
}

STDMETHODIMP CDXPlugPropPage::SetPageSite(IPropertyPageSite* site) {
    const Quarn::System::CFloatingPointGuard floatingPoint;
    // A site can be set only when there is none, and cleared only when there is one. To change
    // sites the host passes null in between.
    if ((site != nullptr) == (m_site.Get() != nullptr)) return E_UNEXPECTED;
    m_site = site;
    return S_OK;
}

STDMETHODIMP CDXPlugPropPage::SetObjects(ULONG count, IUnknown** objects) try {
    const Quarn::System::CFloatingPointGuard floatingPoint;
    if (count > 0 && !objects) return E_POINTER;
    IUnknown* object = FindFilter({objects, count});
    auto filter = Query<IDXCustomData>(object);
    // The same filter again changes nothing, so an open editor stays open.
    if (filter.Get() == m_filter.Get()) return S_OK;

    // The listeners and the editor have to go while the old filter is still held, because the
    // editor lives no longer than the filter. With the listeners gone, closing raises no
    // notifications.
    m_modifiedListener.Reset();
    m_sizeListener.Reset();
    CloseEditor();

    m_paramsCallback = Query<IMediaParamsUICallback>(object);
    m_filter = std::move(filter);
    m_editor = m_filter ? m_filter->GetPluginGUI() : nullptr;
    if (m_editor) {
        m_modifiedListener = {m_editor->GetModifiedEvent(), [this] { OnModified(); }};
        m_sizeListener = {m_editor->GetSizeChangedEvent(), [this] { NotifySite(kPageSizeChangedStatus); }};
    }
    return S_OK;
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}

STDMETHODIMP CDXPlugPropPage::Activate(HWND parent, LPCRECT rectangle, BOOL) try {
    const Quarn::System::CFloatingPointGuard floatingPoint;
    if (!m_editor) return E_FAIL;
    if (!rectangle) return E_POINTER;
    if (IsActive()) return E_UNEXPECTED;

    const TComPtr<IPropertyPage> alive(this);
    // A true result also means that m_editor is still usable: a SetObjects call during Open would
    // have cleared the flag through CloseEditor.
    if (!OpenEditor(parent) || !m_timerWindow.Start(parent)) {
        // Needed after a failed Open too, since OpenEditor leaves its flag set then.
        CloseEditor();
        return E_FAIL;
    }
    m_editor->SetRect(ToRectangle(*rectangle));
    m_editor->Show(true);
    return S_OK;
} catch (const std::bad_alloc&) {
    CloseEditor();
    return E_OUTOFMEMORY;
}

STDMETHODIMP CDXPlugPropPage::Deactivate() {
    const Quarn::System::CFloatingPointGuard floatingPoint;
    if (!m_editor) return E_FAIL;
    // This also closes an editor that GetPageInfo left open in the dummy window, where the page
    // does not count as active.
    CloseEditor();
    return S_OK;
}

STDMETHODIMP CDXPlugPropPage::GetPageInfo(PROPPAGEINFO* info) try {
    const Quarn::System::CFloatingPointGuard floatingPoint;
    if (!m_editor) return E_FAIL;
    if (!info) return E_POINTER;

    auto title = AllocateTaskMemory<wchar_t>(kTitleSize);
    if (!title) return E_OUTOFMEMORY;
    CopyText(ToWide(Core::OrEmpty(m_editor->GetTitle())), title.get(), kTitleSize);

    const TComPtr<IPropertyPage> alive(this);
    // An editor that is open, through this page or another, stays where it is.
    if (!IsActive() && !m_editor->GetWindowHandle()) OpenEditor(m_dummyWindow.GetHandle());
    // Opening may have let the host take the filter away, so the editor is tested again. The title
    // frees itself on this return.
    if (!m_editor) return E_FAIL;
    const Core::C2DSize size = m_editor->GetSize();
    // The caller takes over the title's memory here, after the last early return.
    return Answer(info, PROPPAGEINFO{sizeof *info, title.release(), {size.width, size.height}, nullptr, nullptr, 0});
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}

STDMETHODIMP CDXPlugPropPage::Show(UINT command) try {
    const Quarn::System::CFloatingPointGuard floatingPoint;
    if (!m_editor) return E_FAIL;
    if (command != SW_HIDE && command != SW_SHOWNORMAL && command != SW_SHOW) return E_INVALIDARG;
    m_editor->Show(command != SW_HIDE);
    return S_OK;
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}

STDMETHODIMP CDXPlugPropPage::Move(LPCRECT rectangle) try {
    const Quarn::System::CFloatingPointGuard floatingPoint;
    if (!m_editor) return E_FAIL;
    if (!rectangle) return E_POINTER;
    m_editor->SetRect(ToRectangle(*rectangle));
    return S_OK;
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}

STDMETHODIMP CDXPlugPropPage::IsPageDirty() {
    const Quarn::System::CFloatingPointGuard floatingPoint;
    if (!m_editor) return E_FAIL;
    return m_dirty ? S_OK : S_FALSE;
}

STDMETHODIMP CDXPlugPropPage::Apply() {
    const Quarn::System::CFloatingPointGuard floatingPoint;
    // The site may call Apply again from OnStatusChange; that nested call ends here with S_OK.
    if (m_applying) return S_OK;
    if (!m_editor) return E_FAIL;
    const Core::CScopedFlag applying(m_applying);
    // The flag is cleared before the site hears, so a site that asks IsPageDirty at once gets
    // S_FALSE. A page that was not dirty sends nothing.
    if (std::exchange(m_dirty, false)) NotifySite(PROPPAGESTATUS_CLEAN);
    return S_OK;
}

void CDXPlugPropPage::OnModified() {
    if (!m_site) return;
    // First, because a site may ask `IsPageDirty` as soon as it hears.
    m_dirty = true;
    NotifySite(PROPPAGESTATUS_DIRTY);
}

void CDXPlugPropPage::NotifySite(DWORD status) {
    // The local copy holds a reference, as the site may clear m_site through SetPageSite during
    // the call.
    if (const auto site = m_site) site->OnStatusChange(status);
}

void CDXPlugPropPage::SendAutomationOutputs() {
    const auto callback = m_paramsCallback;
    const auto* plugin = m_filter && callback ? m_filter->GetGUIConnections() : nullptr;
    const auto* outputs = plugin ? plugin->GetOutputParams() : nullptr;
    if (!outputs) return;

    // The host numbers the inputs first and the outputs after them, the order in which
    // CMediaParams builds its list. With 4 inputs, output 1 is sent as index 5.
    const int firstIndex = plugin->GetInputParams() ? plugin->GetInputParams()->GetCount() : 0;
    const auto* controller = plugin->GetMIDIController();
    for (int i = 0; i < outputs->GetCount(); ++i) {
        // Without a controller every output is sent; with one, just those enabled in its settings.
        if (controller && !controller->GetAutomationOutputSettings().GetAt(i)->IsEnabled()) continue;
        const DWORD index = firstIndex + i;
        const float value = outputs->GetAt(i)->GetValue();
        // Sent on each tick, whether or not the value has changed.
        callback->ParamsChanged(&index, 1, &value);
    }
}

void CDXPlugPropPage::OnTimer() {
    // The callback may have made the host change the filter earlier in the same tick, so the
    // editor is tested here again.
    if (m_editor) m_editor->OnIdle();
}

std::unique_ptr<CUnknown> CreateDXPlugPropPage(IUnknown* outer) { return std::make_unique<CDXPlugPropPage>(outer); }

}  // namespace QuarnExt::DXPlugin
