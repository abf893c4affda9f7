#include "Quarn/GUI/Native/WidgetIterator.h"

#include "Quarn/GUI/Native/WidgetRegistry.h"
#include "Quarn/System/Win32.h"

namespace Quarn::GUI {

void CWidgetIterator::First() { Seek(GetTopChild(), GW_HWNDNEXT); }

void CWidgetIterator::Next() {
    if (m_current) Seek(GetWindow(m_current->GetHandle(), GW_HWNDNEXT), GW_HWNDNEXT);
}

void CWidgetIterator::Last() {
    const HWND top = GetTopChild();
    Seek(top ? GetWindow(top, GW_HWNDLAST) : nullptr, GW_HWNDPREV);
}

void CWidgetIterator::Previous() {
    if (m_current) Seek(GetWindow(m_current->GetHandle(), GW_HWNDPREV), GW_HWNDPREV);
}

HWND CWidgetIterator::GetTopChild() const {
    return m_parent.IsCreated() ? GetWindow(m_parent.GetHandle(), GW_CHILD) : nullptr;
}

void CWidgetIterator::Seek(HWND window, unsigned direction) {
    for (m_current = nullptr; window; window = GetWindow(window, direction)) {
        m_current = WidgetFromHandle(window);
        if (m_current) return;
    }
}

}  // namespace Quarn::GUI
