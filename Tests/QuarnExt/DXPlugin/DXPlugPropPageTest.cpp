/*
 * Drives the property page as a host would, with a recording site, a real window and the fixture's
 * fake editor in place of the plug-in's own. The page is given its site and filter first; it then
 * opens the editor to measure or show it and closes it on deactivation, on losing the filter or on
 * release. The tests check those paths for leftover windows and references, and then the notices
 * to the site, the timer's work and the test host's window around the page.
 */
#include "QuarnExt/DXPlugin/DXPlugPropPage.h"

#include "QuarnExt/DXPlugin/Base/ComServer.h"
#include "QuarnExt/DXPlugin/ClassIds.h"
#include "Tests/QuarnExt/DXPlugin/FilterFixture.h"
#include "Tests/Support/Windows.h"
#include "Tools/TestHost/PageWindow.h"

namespace QuarnExt::DXPlugin {
namespace {

using namespace Quarn::Testing;
using testing::ElementsAre;
using testing::IsEmpty;

class CSite : public TSimpleComObject<IPropertyPageSite> {
public:
    STDMETHODIMP OnStatusChange(DWORD status) override {
        statuses.push_back(status);
        return S_OK;
    }
    STDMETHODIMP GetLocaleID(LCID*) override { return E_NOTIMPL; }
    STDMETHODIMP GetPageContainer(IUnknown**) override { return E_NOTIMPL; }
    STDMETHODIMP TranslateAccelerator(MSG*) override { return E_NOTIMPL; }

    std::vector<DWORD> statuses;
};

class PropertyPage : public CFilterFixture {
protected:
    PropertyPage() {
        // The site stands first in the list, so the page has to look for the filter among its
        // objects and cannot take the first one.
        IUnknown* objects[] = {m_site.Get(), GetFilter()};
        m_page->SetPageSite(m_site.Get());
        m_page->SetObjects(2, objects);
    }

    HRESULT Activate() {
        // The corners give a width of 110 - 10 = 100 and a height of 70 - 20 = 50.
        const RECT area = {10, 20, 110, 70};
        return m_page->Activate(m_window.GetHandle(), &area, FALSE);
    }

    SIZE GetPageSize() {
        PROPPAGEINFO info{};
        EXPECT_EQ(m_page->GetPageInfo(&info), S_OK);
        // The caller owns the title that GetPageInfo returns, and this frees it.
        const TTaskMemory<wchar_t> title(info.pszTitle);
        return info.size;
    }

    void WaitForTick() {
        // Compares with the count at the call, so ticks that came earlier do not satisfy the wait.
        const int earlier = m_editor.idleCalls;
        ASSERT_TRUE(PumpUntil([&] { return m_editor.idleCalls > earlier; }));
    }

    // Members are destroyed in reverse order, so the page's pointer goes before those of the site
    // and the window that it uses.
    const CHostWindow m_window;
    const TComPtr<CSite> m_site = MakeComObject<CSite>();
    TComPtr<IPropertyPage> m_page = MakeComObject<CDXPlugPropPage>();
};

TEST_F(PropertyPage, MeasuresTheEditorOutOfSightAndThenShowsItInTheHostsWindow) {
    EXPECT_EQ(GetPageSize().cx, 320);
    // To learn its size the page has already opened the editor, in a hidden window.
    ASSERT_NE(m_editor.parent, nullptr);
    EXPECT_FALSE(IsWindowVisible(m_editor.parent));

    ASSERT_EQ(Activate(), S_OK);
    EXPECT_EQ(Activate(), E_UNEXPECTED);
    // The page still reports the editor's own height, not the 50 of the area it was given.
    EXPECT_EQ(GetPageSize().cy, 200);
    EXPECT_EQ(m_editor.parent, m_window.GetHandle());
    EXPECT_EQ(m_editor.rectangle, Quarn::Core::C2DRectangle(10, 20, 100, 50));
    EXPECT_TRUE(m_editor.shown);

    EXPECT_EQ(m_page->Show(SW_SHOWMAXIMIZED), E_INVALIDARG);
    EXPECT_EQ(m_page->Show(SW_HIDE), S_OK);
    EXPECT_FALSE(m_editor.shown);
    EXPECT_EQ(m_page->Deactivate(), S_OK);
    EXPECT_EQ(m_editor.parent, nullptr);
    EXPECT_EQ(Activate(), S_OK);
}

TEST_F(PropertyPage, ClosesTheEditorWhenItLosesTheFilter) {
    Activate();
    m_page->SetObjects(0, nullptr);
    EXPECT_EQ(m_editor.parent, nullptr);
    EXPECT_THAT(GetChildWindows(m_window.GetHandle()), IsEmpty());
    EXPECT_EQ(Activate(), E_FAIL);
    // The editor's events must no longer reach the site once the filter is gone.
    m_editor.modified.Notify();
    EXPECT_THAT(m_site->statuses, IsEmpty());
}

TEST_F(PropertyPage, MayLoseTheFilterWhileTheEditorIsStillOpening) {
    // Runs inside the page's call that opens the editor, so that call must notice on its return
    // that the filter has gone, and close what it has opened.
    m_editor.whileOpening = [this] { m_page->SetObjects(0, nullptr); };
    EXPECT_EQ(Activate(), E_FAIL);
    EXPECT_EQ(m_editor.parent, nullptr);
    EXPECT_THAT(GetChildWindows(m_window.GetHandle()), IsEmpty());

    IUnknown* filter = GetFilter();
    // The callback is still set, so measuring loses the filter in the same way as activating did.
    m_page->SetObjects(1, &filter);
    PROPPAGEINFO info{};
    EXPECT_EQ(m_page->GetPageInfo(&info), E_FAIL);
    EXPECT_EQ(m_editor.parent, nullptr);
}

TEST_F(PropertyPage, LeavesNothingBehindWhenReleasedWhileActive) {
    Activate();
    m_page.Reset();
    EXPECT_EQ(m_editor.parent, nullptr);
    EXPECT_THAT(GetChildWindows(m_window.GetHandle()), IsEmpty());
    WNDCLASSA timerClass;
    // The window class of the timer must have been unregistered along with its window.
    EXPECT_FALSE(GetClassInfoA(GetModuleHandleA(nullptr), "_TimerWindowClass_", &timerClass));
    m_site->AddRef();
    // Release returns the count that remains; 1 is the fixture's own pointer, so the page has let
    // go of the site.
    EXPECT_EQ(m_site->Release(), 1u);
}

TEST_F(PropertyPage, TellsItsSiteOfChangesAndIsDirtyUntilApplied) {
    m_editor.sizeChanged.Notify();
    EXPECT_EQ(m_page->IsPageDirty(), S_FALSE);
    m_editor.modified.Notify();
    EXPECT_EQ(m_page->IsPageDirty(), S_OK);
    m_page->Apply();
    m_page->Apply();
    EXPECT_EQ(m_page->IsPageDirty(), S_FALSE);
    // The entries come from the size change, the modification and the first Apply, in that order.
    // The second Apply finds the page unchanged and tells the site nothing.
    EXPECT_THAT(m_site->statuses, ElementsAre(0x10000000, 1, 4));
}

TEST_F(PropertyPage, SendsAutomatedOutputsOnEachTick) {
    Activate();
    WaitForTick();
    EXPECT_THAT(m_hostLog->Take(), IsEmpty());

    m_controller.GetAutomationOutputSettings().GetAt(CFakeCore::kApplied)->Enable(true);
    WaitForTick();
    // Several ticks may have passed, so the number of entries is open. The check for an empty log
    // is needed because Each holds for an empty list.
    EXPECT_THAT(m_hostLog->Take(), testing::AllOf(testing::Not(IsEmpty()), testing::Each("5=1")));
}

TEST_F(PropertyPage, TheTestHostsWindowFollowsItsSizeAndSavesItsPicture) {
    // Serving the class from within the process lets the host window create the page by its class
    // id without an installed module. The registration is needed just while the window is
    // constructed.
    const CFactoryTemplate served{L"", &kPageClassId,
                                  [](IUnknown* outer, HRESULT*) { return CreateDXPlugPropPage(outer); }, nullptr};
    TComPtr<IUnknown> factory;
    GetClassObject({&served, 1}, kPageClassId, IID_PPV_ARGS(factory.GetAddressOf()));
    DWORD registration = 0;
    CoRegisterClassObject(kPageClassId, factory.Get(), CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &registration);
    TestHost::CPageWindow window(*GetFilter());
    CoRevokeClassObject(registration);
    EXPECT_EQ(m_editor.parent, window.GetHandle());

    m_editor.size = {200, 100};
    m_editor.sizeChanged.Notify();
    PumpMessages();
    window.SaveScreenshot(m_installation.user.Path("page.png"));
    using namespace std::string_literals;
    // A PNG has 8 bytes of signature and 4 of chunk length before the name IHDR at offset 12.
    // Width and height follow with the high byte first: 0xC8 is 200 and 0x64 is 100.
    EXPECT_EQ(m_installation.user.Read("page.png").substr(12, 12), "IHDR\0\0\0\xC8\0\0\0\x64"s);

    // Posted before Run, so the message is already waiting when the loop starts and ends it.
    PostMessageA(window.GetHandle(), WM_CLOSE, 0, 0);
    window.Run(std::nullopt);
}

}  // namespace
}  // namespace QuarnExt::DXPlugin
