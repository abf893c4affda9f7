#include "Quarn/GUI/Native/NativeTargets.h"

#include "Quarn/GUI/Native/Win32Events.h"
#include "Quarn/System/Win32.h"

namespace Quarn::GUI {
namespace {

/// The dialog codes of which any one claims the key.
LRESULT GetClaimingCodes(EKeyCode key) {
    switch (key) {
        case EKeyCode::Character: return DLGC_WANTCHARS;
        case EKeyCode::Enter: return DLGC_DEFPUSHBUTTON;
        case EKeyCode::Space: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON | DLGC_RADIOBUTTON;
        case EKeyCode::Tab: return DLGC_WANTTAB;
        case EKeyCode::Up:
        case EKeyCode::Down:
        case EKeyCode::Left:
        case EKeyCode::Right: return DLGC_WANTARROWS;
        default: return 0;
    }
}

EKeyboardOutcome OfferKey(INativeEvent& event, IKeyboardTarget& target,
                          void (IKeyboardTarget::*onKey)(const IKeyEvent&), const CLifetimeWatch& window) {
    const CWin32KeyEvent key(event);
    const bool wanted = target.WantsKey(key);
    if (!window.IsAlive()) return EKeyboardOutcome::Handled;
    if (!wanted) return EKeyboardOutcome::KeyRefused;
    (target.*onKey)(key);
    return EKeyboardOutcome::Handled;
}

}  // namespace

bool CNativeKeyboardTarget::WantsKey(const IKeyEvent& event) {
    const INativeEvent& native = event.GetNativeEvent();
    CWin32NativeEvent question(native.GetHandle(), WM_GETDLGCODE, native.GetWParam(), 0);
    PassOn(Private::CEvent(question));

    const LRESULT codes = question.GetResult();
    const EKeyCode key = event.GetKey();
    if (codes & DLGC_WANTALLKEYS) return true;
    const bool isEditControl = codes & DLGC_HASSETSEL;
    if (isEditControl && key != EKeyCode::Tab) return key != EKeyCode::Enter && key != EKeyCode::Escape;
    return codes & GetClaimingCodes(key);
}

EKeyboardOutcome DispatchKeyboardMessage(INativeEvent& event, IKeyboardTarget& target,
                                         const CNativeKeyboardTarget& nativeTarget, const CLifetimeWatch& window) {
    switch (event.GetMessage()) {
        case WM_SETFOCUS: target.OnFocus(Private::CEvent(event)); break;
        case WM_KILLFOCUS: target.OnKillFocus(Private::CEvent(event)); break;
        case WM_HOTKEY: target.OnHotKey(CWin32HotKeyEvent(event)); break;
        case WM_GETDLGCODE:
            if (&target == &nativeTarget) return EKeyboardOutcome::NotHandled;
            event.SetResult(DLGC_WANTALLKEYS);
            break;
        case WM_KEYDOWN:
        case WM_CHAR: return OfferKey(event, target, &IKeyboardTarget::OnKeyDown, window);
        case WM_KEYUP: return OfferKey(event, target, &IKeyboardTarget::OnKeyUp, window);
        default: return EKeyboardOutcome::NotHandled;
    }
    return EKeyboardOutcome::Handled;
}

}  // namespace Quarn::GUI
