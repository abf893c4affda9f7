#pragma once

#include <memory>
#include <optional>

#include "Quarn/GUI/Native/Widget.h"
#include "Quarn/Graphics/Font.h"

namespace Quarn::GUI::Widgets {

/// A widget over one of the system's controls. What it is told before the control exists is ignored, unless it says
/// that it keeps it. [GUI thread]
class CStandardControl : public CWidget {
public:
    /// Keeps a copy, for this control and the next.
    void SetFont(const Graphics::IFont& font);

protected:
    CStandardControl() = default;
    explicit CStandardControl(const C2DSize& defaultSize) { m_size = defaultSize; }

    /// Creates the control, which gets the font that was set, if any.
    bool CreateBareControl(unsigned long extendedStyle, const char* className, const char* text, unsigned long style,
                           IWidget& parent);
    /// Creates the control as a child that is a tab stop, with the font that was set or else the one for dialogs.
    bool CreateControl(unsigned long extendedStyle, const char* className, const char* text, unsigned long style,
                       IWidget& parent);

    /// Answers 0 while there is no control.
    std::intptr_t Send(unsigned message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0) const;
    std::intptr_t SendPointer(unsigned message, std::uintptr_t wParam, const void* data) const {
        return Send(message, wParam, reinterpret_cast<std::intptr_t>(data));
    }

    /// The notification code, if the message is the control's own WM_COMMAND coming back from its parent.
    static std::optional<unsigned> GetCommandCode(const INativeEvent& event);

    std::unique_ptr<Graphics::IFont> m_font;  // null until one is set
};

}  // namespace Quarn::GUI::Widgets
