#include "Quarn/GUI/Widgets/StandardControl.h"

#include "Quarn/GUI/Native/Module.h"
#include "Quarn/System/Win32.h"

#include <commctrl.h>

namespace Quarn::GUI::Widgets {
namespace {

/// Loads the library by hand, so that our manifest chooses its version. It stays loaded: its classes are in use.
bool LoadCommonControls() {
    const CScopedActivationContext context;
    const HMODULE library = LoadLibraryA("comctl32.dll");
    const FARPROC address = library ? GetProcAddress(library, "InitCommonControlsEx") : nullptr;
    const auto initialize = reinterpret_cast<decltype(&InitCommonControlsEx)>(reinterpret_cast<void*>(address));
    const INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_WIN95_CLASSES};
    return initialize && initialize(&classes);
}

}  // namespace

void CStandardControl::SetFont(const Graphics::IFont& font) {
    // The control uses the previous font until it has the new one.
    const auto previous = std::exchange(m_font, font.Clone());
    Send(WM_SETFONT, reinterpret_cast<WPARAM>(m_font->GetHandle()), TRUE);
}

bool CStandardControl::CreateBareControl(unsigned long extendedStyle, const char* className, const char* text,
                                         unsigned long style, IWidget& parent) {
    // Once for the process: the classes that it registers serve every thread.
    [[maybe_unused]] static const bool loaded = LoadCommonControls();
    if (!CreateNativeChild(extendedStyle, className, text, style, &parent)) return false;
    if (m_font) Send(WM_SETFONT, reinterpret_cast<WPARAM>(m_font->GetHandle()));
    return true;
}

bool CStandardControl::CreateControl(unsigned long extendedStyle, const char* className, const char* text,
                                     unsigned long style, IWidget& parent) {
    if (!CreateBareControl(extendedStyle, className, text, style | WS_CHILD | WS_TABSTOP, parent)) return false;
    if (!m_font) Send(WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)));
    return true;
}

std::intptr_t CStandardControl::Send(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) const {
    return IsCreated() ? SendMessageA(GetHandle(), message, wParam, lParam) : 0;
}

std::optional<unsigned> CStandardControl::GetCommandCode(const INativeEvent& event) {
    if (event.GetMessage() != kReflectedMessageBase + WM_COMMAND) return std::nullopt;
    return HIWORD(event.GetWParam());
}

}  // namespace Quarn::GUI::Widgets
