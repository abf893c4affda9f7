#pragma once

#include "Tools/TestHost/HostError.h"

#include <ocidl.h>

#include <chrono>
#include <functional>
#include <optional>

#include "QuarnExt/DXPlugin/Base/PrivateWindow.h"

namespace TestHost {

/// A top-level window that shows an object's first property page, and follows that page's size. [GUI thread]
class CPageWindow final : public QuarnExt::DXPlugin::CPrivateWindow {
public:
    explicit CPageWindow(IUnknown& object);
    ~CPageWindow() override;

    IPropertyPage& GetPage() const { return *m_page.Get(); }

    /// Handles the thread's messages until the user closes the window or the time is up. `onIdle` runs several times
    /// a second.
    void Run(
        std::optional<std::chrono::duration<double>> time, const std::function<void()>& onIdle = [] {});

    /// Writes what the page shows on the screen as a PNG file.
    void SaveScreenshot(const std::string& path) const;

private:
    class CSite;

    void OpenPage(IUnknown& object);
    void ClosePage();
    /// Gives the client area the page's size, and returns it.
    RECT FitToPage();
    bool OnMessage(UINT message) override;

    TComPtr<IPropertyPage> m_page;
    bool m_closed = false;
};

}  // namespace TestHost
