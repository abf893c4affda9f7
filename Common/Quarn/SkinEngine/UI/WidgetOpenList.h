#pragma once

#include <list>
#include <memory>

#include "Quarn/Core/Command.h"

namespace Quarn::GUI {
class IWidget;
}

namespace Quarn::SkinEngine {

/// The native windows that wait to be created until a skin has been linked and laid out.
class CSkinWidgetOpenList {
public:
    void AddWidget(const GUI::IWidget& widget, std::unique_ptr<Core::ICommand> open) {
        m_entries.push_back({&widget, std::move(open)});
    }

    void RemoveWidget(const GUI::IWidget& widget) {
        m_entries.remove_if([&widget](const SEntry& entry) { return entry.widget == &widget; });
    }

    /// In the order of their addition, so parents come first. The list may change meanwhile.
    void OpenWidgets() {
        while (!m_entries.empty()) {
            const auto open = std::move(m_entries.front().open);
            m_entries.pop_front();
            open->Execute();
        }
    }

private:
    struct SEntry {
        const GUI::IWidget* widget;
        std::unique_ptr<Core::ICommand> open;
    };

    std::list<SEntry> m_entries;
};

}  // namespace Quarn::SkinEngine
