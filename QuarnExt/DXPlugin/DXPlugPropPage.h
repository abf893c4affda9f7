#pragma once

#include "QuarnExt/DXPlugin/Base/HostInterfaces.h"

#include <ocidl.h>

#include "Quarn/Core/ScopedListener.h"
#include "QuarnExt/DXPlugin/Base/PrivateWindow.h"
#include "QuarnExt/DXPlugin/Base/Unknown.h"
#include "QuarnExt/DXPlugin/DXCustomData.h"

namespace QuarnExt::DXPlugin {

/// The property page: it opens the filter's editor in the host's window and, while it is active, gives the editor its
/// idle time and the host the values of automated outputs. Whatever needs the editor gives E_FAIL until `SetObjects`
/// has found one. [GUI thread]
class CDXPlugPropPage final : public TSimpleComObject<IPropertyPage> {
public:
    explicit CDXPlugPropPage(IUnknown* outer = nullptr);
    ~CDXPlugPropPage() override;

    STDMETHODIMP SetPageSite(IPropertyPageSite* site) override;
    STDMETHODIMP Activate(HWND parent, LPCRECT rectangle, BOOL modal) override;
    STDMETHODIMP Deactivate() override;
    STDMETHODIMP GetPageInfo(PROPPAGEINFO* info) override;
    /// Takes the first object that has media parameters. Leaving a filter closes its editor and deactivates the page.
    STDMETHODIMP SetObjects(ULONG count, IUnknown** objects) override;
    STDMETHODIMP Show(UINT command) override;
    STDMETHODIMP Move(LPCRECT rectangle) override;
    STDMETHODIMP IsPageDirty() override;
    /// Changes take effect at once, so this only clears the dirty flag.
    STDMETHODIMP Apply() override;
    STDMETHODIMP Help(LPCOLESTR) override { return E_FAIL; }
    STDMETHODIMP TranslateAccelerator(MSG*) override { return E_NOTIMPL; }

private:
    class CTimerWindow final : public CPrivateWindow {
    public:
        explicit CTimerWindow(CDXPlugPropPage& page) : m_page(page) {}
        bool Start(HWND parent);

    private:
        bool OnMessage(UINT message) override;

        CDXPlugPropPage& m_page;
    };

    bool IsActive() const { return m_timerWindow.GetHandle() != nullptr; }
    /// May show dialogs, under which the host may deactivate the page or take its filter away; that gives false too.
    /// Hold a reference to the page, which the host may also release.
    bool OpenEditor(HWND parent);
    /// Only if this page opened it.
    void CloseEditor();
    void OnModified();
    void NotifySite(DWORD status);
    void SendAutomationOutputs();
    void OnTimer();

    TComPtr<IPropertyPageSite> m_site;
    TComPtr<IMediaParamsUICallback> m_paramsCallback;
    TComPtr<IDXCustomData> m_filter;
    Quarn::Audio::Plugin::IPluginGUI* m_editor = nullptr;  // lives as long as m_filter
    Quarn::Core::CScopedListener m_modifiedListener;
    Quarn::Core::CScopedListener m_sizeListener;

    CPrivateWindow m_dummyWindow;  // the editor has a size only once it is open somewhere
    CTimerWindow m_timerWindow{*this};
    bool m_openedEditor = false;
    bool m_dirty = false;
    bool m_applying = false;
};

/// `outer` is null unless the page is aggregated.
std::unique_ptr<CUnknown> CreateDXPlugPropPage(IUnknown* outer);

}  // namespace QuarnExt::DXPlugin
