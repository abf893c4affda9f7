#pragma once

#include <vector>

#include "Quarn/Core/ScopedListener.h"
#include "Quarn/GUI/WidgetInterfaces.h"

namespace Quarn::GUI {

/// Knows which button of a window Enter clicks. A button that was the default once becomes it again whenever its focus
/// changes. Buttons are borrowed, and may die first. [GUI thread]
class CDefaultButtonManager {
public:
    /// Null leaves the window without a default button, and the previous one looking as it did.
    void SetDefault(IButton* button);
    IButton* GetDefault() const;
    /// Forgets every button.
    void Clear();

private:
    class CButtonFocusCommand;

    struct CEntry {
        IButton* button;
        Core::CScopedListener focusListener;  // disconnected once the button is gone
    };

    bool IsRegistered(const IButton* button) const;

    IButton* m_default = nullptr;
    std::vector<CEntry> m_entries;
};

}  // namespace Quarn::GUI
