#include "Quarn/GUI/Native/Win32Events.h"

#include "Quarn/System/Win32.h"

namespace Quarn::GUI {
namespace {

constexpr WPARAM kExtraButtons = MK_XBUTTON1 | MK_XBUTTON2;

int SignedLowWord(LPARAM value) { return static_cast<short>(LOWORD(value)); }
int SignedHighWord(LPARAM value) { return static_cast<short>(HIWORD(value)); }

bool IsHeld(EModifier modifier) {
    switch (modifier) {
        case EModifier::Alt: return GetKeyState(VK_MENU) < 0;
        case EModifier::Shift: return GetKeyState(VK_SHIFT) < 0;
        case EModifier::Control: return GetKeyState(VK_CONTROL) < 0;
    }
    return false;
}

WPARAM GetButtonFlags(EMouseButton button) {
    switch (button) {
        case EMouseButton::Left: return MK_LBUTTON;
        case EMouseButton::Right: return MK_RBUTTON;
        case EMouseButton::Middle: return MK_MBUTTON;
        case EMouseButton::Extra: return kExtraButtons;
    }
    return 0;
}

}  // namespace

C2DPoint CWin32PositionEvent::GetPosition() const {
    const LPARAM packed = GetNativeEvent().GetLParam();
    return C2DPoint{SignedLowWord(packed), SignedHighWord(packed)} + m_offset;
}

C2DSize CWin32SizeEvent::GetSize() const {
    const LPARAM packed = GetNativeEvent().GetLParam();
    return {SignedLowWord(packed), SignedHighWord(packed)};
}

bool CWin32EnableEvent::IsEnabled() const { return GetNativeEvent().GetWParam() == TRUE; }

bool CWin32MouseEvent::IsModifierDown(EModifier modifier) const { return IsHeld(modifier); }

bool CWin32MouseEvent::IsButtonDown(EMouseButton button) const {
    return GetNativeEvent().GetWParam() & GetButtonFlags(button);
}

bool CWin32MouseEvent::IsAnyButtonDown() const {
    return GetNativeEvent().GetWParam() & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | kExtraButtons);
}

int CWin32MouseWheelEvent::GetDelta() const {
    return GET_WHEEL_DELTA_WPARAM(GetNativeEvent().GetWParam()) / WHEEL_DELTA;
}

bool CWin32MouseWheelEvent::IsModifierDown(EModifier modifier) const { return IsHeld(modifier); }

EKeyCode CWin32KeyEvent::GetKey() const {
    if (GetNativeEvent().GetMessage() == WM_CHAR) return EKeyCode::Character;
    switch (GetNativeEvent().GetWParam()) {
        case VK_RETURN: return EKeyCode::Enter;
        case VK_SPACE: return EKeyCode::Space;
        case VK_TAB: return EKeyCode::Tab;
        case VK_ESCAPE: return EKeyCode::Escape;
        case VK_SHIFT: return EKeyCode::Shift;
        case VK_MENU: return EKeyCode::Alt;
        case VK_UP: return EKeyCode::Up;
        case VK_DOWN: return EKeyCode::Down;
        case VK_LEFT: return EKeyCode::Left;
        case VK_RIGHT: return EKeyCode::Right;
        case VK_PRIOR: return EKeyCode::PageUp;
        case VK_NEXT: return EKeyCode::PageDown;
        case VK_DELETE: return EKeyCode::Delete;
        case VK_BACK: return EKeyCode::Backspace;
        default: return EKeyCode::Other;
    }
}

char CWin32KeyEvent::GetCharacter() const {
    return GetKey() == EKeyCode::Character ? static_cast<char>(GetNativeEvent().GetWParam()) : '\xFF';
}

bool CWin32KeyEvent::IsModifierDown(EModifier modifier) const { return IsHeld(modifier); }

int CWin32KeyEvent::GetRepeatCount() const { return LOWORD(GetNativeEvent().GetLParam()); }

int CWin32HotKeyEvent::GetVirtualKey() const { return HIWORD(GetNativeEvent().GetLParam()); }

int CWin32HotKeyEvent::GetModifiers() const { return LOWORD(GetNativeEvent().GetLParam()); }

C2DRectangle CWin32OpenEvent::GetRect() const {
    const auto& creation = *reinterpret_cast<const CREATESTRUCTA*>(GetNativeEvent().GetLParam());
    return {creation.x, creation.y, creation.cx, creation.cy};
}

}  // namespace Quarn::GUI
