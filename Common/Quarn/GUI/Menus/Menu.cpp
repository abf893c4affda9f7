#include "Quarn/GUI/Menus/Menu.h"

#include <cstdint>
#include <utility>

#include "Quarn/Core/ScopedListener.h"
#include "Quarn/GUI/WidgetInterfaces.h"
#include "Quarn/System/Win32.h"

namespace Quarn::GUI {

namespace {

/// Tells our item data from that of items that others put into a menu.
constexpr std::uint32_t kItemDataTag = 0x49746D44;

MENUITEMINFOA MakeItemInfo(UINT mask) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = mask;
    return info;
}

/// While a popup menu is tracked on this thread, fills its deferred submenus as they open. The owner is told of each
/// opening by a message sent to it, which this sees first, before the menu measures its items. [GUI thread]
class CSubMenuOpeningHook {
public:
    explicit CSubMenuOpeningHook(CMenuBase& tracked)
        : m_tracked(tracked),
          m_outer(t_current),
          m_hook(SetWindowsHookExA(WH_CALLWNDPROC, OnCall, nullptr, GetCurrentThreadId())) {
        t_current = this;
    }
    CSubMenuOpeningHook(const CSubMenuOpeningHook&) = delete;
    CSubMenuOpeningHook& operator=(const CSubMenuOpeningHook&) = delete;
    ~CSubMenuOpeningHook() {
        if (m_hook) UnhookWindowsHookEx(m_hook);
        t_current = m_outer;
    }

private:
    static LRESULT CALLBACK OnCall(int code, WPARAM wParam, LPARAM lParam) {
        const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && call->message == WM_INITMENUPOPUP) {
            // A menu tracked inside another one comes first; the outer one may hold the opening menu as well.
            const auto opening = reinterpret_cast<HMENU>(call->wParam);
            for (const CSubMenuOpeningHook* hook = t_current; hook; hook = hook->m_outer) {
                if (hook->m_tracked.PrepareSubMenu(opening)) break;
            }
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static inline thread_local const CSubMenuOpeningHook* t_current = nullptr;
    CMenuBase& m_tracked;
    const CSubMenuOpeningHook* m_outer;
    HHOOK m_hook;
};

}  // namespace

/// The application data of an item with an action or a submenu.
struct CMenuBase::CItemData {
    std::uint32_t tag = kItemDataTag;
    Core::TOwnership<DataModel::Objects::IConstAction> action;
    Core::TOwnership<IMenu> subMenu;
    Core::CScopedListener enableListener;
};

CMenuBase::CMenuBase(HMENU handle, const char* title) : m_handle(handle), m_title(title) {
    MENUINFO info{};
    info.cbSize = sizeof info;
    info.fMask = MIM_STYLE;
    info.dwStyle = MNS_NOTIFYBYPOS;
    SetMenuInfo(m_handle, &info);
}

CMenuBase::~CMenuBase() {
    // Emptied first, since destroying a menu would destroy its submenus, borrowed ones included.
    Clear(false);
    DestroyMenu(m_handle);
}

void CMenuBase::AddLabel(const char* text) { Append(MFT_STRING, text, nullptr); }

void CMenuBase::AddSeparator() { Append(MFT_SEPARATOR, nullptr, nullptr); }

void CMenuBase::AddItem(Core::TOwnership<DataModel::Objects::IConstAction> action) {
    const auto& added = *action;
    const auto followAction = [this, &added, position = static_cast<int>(m_items.size())] {
        SetItemEnabled(position, added.IsEnabled());
    };

    auto data = std::make_unique<CItemData>();
    data->action = std::move(action);
    data->enableListener = {added.GetEnableChangedEvent(), followAction};
    Append(MFT_STRING, added.GetInfo().GetName(), std::move(data));
    followAction();
}

void CMenuBase::AddSubMenu(Core::TOwnership<IMenu> menu) {
    const char* title = menu->GetTitle();
    auto data = std::make_unique<CItemData>();
    data->subMenu = std::move(menu);
    Append(MFT_STRING, title, std::move(data));
}

void CMenuBase::Append(unsigned type, const char* text, std::unique_ptr<CItemData> data) {
    const auto position = static_cast<UINT>(m_items.size());
    MENUITEMINFOA info = MakeItemInfo(MIIM_FTYPE | MIIM_ID | MIIM_DATA);
    info.fType = type;
    info.wID = position + 1;
    info.dwItemData = reinterpret_cast<ULONG_PTR>(data.get());
    if (type == MFT_STRING) {
        info.fMask |= MIIM_STRING;
        info.dwTypeData = const_cast<char*>(text ? text : "");
    }
    if (data && data->subMenu) {
        info.fMask |= MIIM_SUBMENU;
        info.hSubMenu = data->subMenu->GetHandle();
    }
    InsertMenuItemA(m_handle, position, TRUE, &info);
    m_items.push_back(std::move(data));
}

void CMenuBase::Clear(bool recursive) {
    for (; !m_items.empty(); m_items.pop_back()) {
        RemoveMenu(m_handle, static_cast<UINT>(m_items.size() - 1), MF_BYPOSITION);
        const CItemData* data = m_items.back().get();
        if (recursive && data && data->subMenu) data->subMenu->Clear(true);
    }
}

void CMenuBase::SetChecked(int position, bool checked) { SetItemState(position, MFS_CHECKED, checked); }

void CMenuBase::SetItemEnabled(int position, bool enabled) { SetItemState(position, MFS_DISABLED, !enabled); }

void CMenuBase::SetItemState(int position, unsigned flags, bool set) {
    MENUITEMINFOA info = MakeItemInfo(MIIM_STATE);
    if (!GetMenuItemInfoA(m_handle, position, TRUE, &info)) return;
    info.fState = set ? info.fState | flags : info.fState & ~flags;
    SetMenuItemInfoA(m_handle, position, TRUE, &info);
}

bool CMenuBase::PrepareSubMenu(HMENU opening) {
    if (opening == m_handle) {
        if (auto* deferred = dynamic_cast<CDeferredMenu*>(this)) deferred->Fill();
        return true;
    }
    for (const auto& data : m_items) {
        auto* subMenu = data ? dynamic_cast<CMenuBase*>(data->subMenu.Get()) : nullptr;
        if (subMenu && subMenu->PrepareSubMenu(opening)) return true;
    }
    return false;
}

bool CMenuBase::ExecuteItem(HMENU menu, int position) {
    MENUITEMINFOA info = MakeItemInfo(MIIM_DATA);
    if (!GetMenuItemInfoA(menu, position, TRUE, &info)) return false;

    const auto* data = reinterpret_cast<const CItemData*>(info.dwItemData);
    if (!data || data->tag != kItemDataTag) return false;
    if (data->action) data->action->Execute();
    return true;
}

CMenu::CMenu(const char* title) : CMenuBase(CreateMenu(), title) {}

CDeferredMenu::CDeferredMenu(const char* title, std::function<void(IMenu&)> fill)
    : CMenu(title), m_fill(std::move(fill)) {}

void CDeferredMenu::Fill() {
    if (const auto fill = std::exchange(m_fill, {})) fill(*this);
}

CPopupMenu::CPopupMenu() : CMenuBase(CreatePopupMenu(), "") {}

int CPopupMenu::Track(const IWidget& owner, const C2DPoint& screenPoint) {
    const HWND window = owner.GetHandle();
    if (!window) return kNoChoice;
    {
        const CSubMenuOpeningHook hook(*this);
        TrackPopupMenu(GetHandle(), TPM_RIGHTBUTTON, screenPoint.x, screenPoint.y, 0, window, nullptr);
    }

    // The choice is posted to the owner. Taking it from the queue lets the action run while the menu still exists.
    MSG message;
    if (!PeekMessageA(&message, window, WM_MENUCOMMAND, WM_MENUCOMMAND, PM_REMOVE)) return kNoChoice;
    if (message.message == WM_QUIT) {
        // No filter keeps this one out, and it is meant for the host's loop.
        PostQuitMessage(static_cast<int>(message.wParam));
        return kNoChoice;
    }

    const auto position = static_cast<int>(message.wParam);
    if (message.hwnd == window && ExecuteItem(reinterpret_cast<HMENU>(message.lParam), position)) return position;
    DispatchMessageA(&message);
    return kNoChoice;
}

}  // namespace Quarn::GUI
