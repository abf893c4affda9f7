#include "Quarn/GUI/Native/WidgetRegistry.h"

#include <algorithm>
#include <list>

#include "Quarn/GUI/Native/Module.h"
#include "Quarn/GUI/Native/WidgetBase.h"
#include "Quarn/GUI/Native/Win32Window.h"
#include "Quarn/System/Win32.h"

namespace Quarn::GUI {
namespace {

/// A widget over a window that we did not create. It leaves every message to the window's own procedure.
class CWidgetAdapter final : public CWidgetBase, public IObjectAdapter {
public:
    explicit CWidgetAdapter(HWND window) : m_ownInvoker(window) { Attach(window); }
    /// The window is not ours to destroy.
    ~CWidgetAdapter() override { Detach(); }

    void Detach() override {
        RemoveSubclass();
        m_ownInvoker.CreateWindow(nullptr);
    }

    void ProcessMessage(INativeEvent& event) override;
    /// The window may well use the invoker's message number for something else.
    System::IThreadInvoker& GetThreadInvoker() override { return m_ownInvoker; }
    void SetPaintOnErase(bool) override {}
    void SetOffscreenType(EOffscreenType) override {}

private:
    CWin32ThreadInvoker m_ownInvoker;
    int m_nesting = 0;
};

/// Owns the adapters. Those that are left when the module is unloaded give their windows back. The instance is the
/// process's. [any thread, under m_lock]
class CAdapterRegistry {
public:
    static CAdapterRegistry& GetInstance() {
        static CAdapterRegistry instance;
        return instance;
    }

    /// The window's widget, or a new adapter for it. Looking and adding are one step, so that two threads that wrap
    /// one window at once do not give it two adapters.
    IWidget* RegisterAdapter(HWND window) {
        const Core::CAutoLock lock(m_lock);
        if (IWidget* const widget = FindWidget(window)) return widget;
        return m_adapters.emplace_back(std::make_unique<CWidgetAdapter>(window)).get();
    }

    /// Deletes the adapter.
    void UnregisterAdapter(const CWidgetAdapter& adapter) {
        Adapters removed;  // outlasts the lock: an adapter destroys a window, which sends messages
        const Core::CAutoLock lock(m_lock);
        const auto found = std::ranges::find(m_adapters, &adapter, &std::unique_ptr<CWidgetAdapter>::get);
        if (found != m_adapters.end()) removed.splice(removed.end(), m_adapters, found);
    }

private:
    using Adapters = std::list<std::unique_ptr<CWidgetAdapter>>;

    // Built first, the class manager dies last: a class cannot be unregistered while the adapters' windows use it.
    CAdapterRegistry() { CWin32WindowClassManager::GetInstance(); }
    ~CAdapterRegistry() { DestroyAllAdapters(); }

    void DestroyAllAdapters() {
        Adapters removed;
        const Core::CAutoLock lock(m_lock);
        removed.swap(m_adapters);
    }

    System::CCriticalSection m_lock;
    Adapters m_adapters;
};

void CWidgetAdapter::ProcessMessage(INativeEvent& event) {
    ++m_nesting;
    CWidgetBase::ProcessMessage(event);
    if (--m_nesting == 0 && !IsCreated()) CAdapterRegistry::GetInstance().UnregisterAdapter(*this);
}

}  // namespace

IWidget* FindWidget(HWND window) { return CWidgetBase::FromHandle(window); }

IWidget* WidgetFromHandle(HWND window) {
    if (IWidget* const widget = FindWidget(window)) return widget;
    if (!Win32IsWindowOfThisProcess(window)) return nullptr;
    return CAdapterRegistry::GetInstance().RegisterAdapter(window);
}

HWND GetTopLevelHandle(const IWidget& widget) { return Win32GetTopLevelWindow(widget.GetHandle()); }

bool IsActiveTopLevel(const IWidget& widget) {
    return widget.IsCreated() && GetTopLevelHandle(widget) == GetActiveWindow();
}

void ReparentNativeWindow(HWND child, HWND parent) {
    // A null parent would put the child on the desktop.
    if (parent && Win32IsChildWindow(child) && GetParent(child) != parent) SetParent(child, parent);
}

}  // namespace Quarn::GUI
