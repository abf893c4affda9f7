#pragma once

#include <list>
#include <memory>

#include "Quarn/Core/Command.h"
#include "Quarn/GUI/WidgetInterfaces.h"

namespace Quarn::SkinEngine {

/// Where the commands that create native windows wait, keyed by their widget, until a skin has been linked and laid
/// out.
class ISkinWidgetOpenList {
public:
    virtual void AddWidget(const GUI::IWidget& widget, std::unique_ptr<Core::ICommand> open) = 0;
    /// Drops the widget's command, if it still waits.
    virtual void RemoveWidget(const GUI::IWidget& widget) = 0;
    virtual ~ISkinWidgetOpenList() = default;
};

class CSkinWidgetOpenList : public ISkinWidgetOpenList {
public:
    void AddWidget(const GUI::IWidget& widget, std::unique_ptr<Core::ICommand> open) override {
        m_entries.push_back({&widget, std::move(open)});
    }

    void RemoveWidget(const GUI::IWidget& widget) override {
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

/// Creates the window of a widget inside a light parent, at the parent's offset, or under a native one.
inline bool CreateUnder(GUI::ICreatableWidget& widget, GUI::ILightWidget& parent) {
    return widget.CreateAtParentOffset(parent);
}
inline bool CreateUnder(GUI::ICreatableWidget& widget, GUI::IWidget& parent) { return widget.Create(parent); }

/// Creates a widget's window under its `Parent`, a light or native widget, and places it directly above the window of
/// the widget before it, if there is one.
template <class Parent>
class TOpenWidgetCommand : public Core::ICommand {
public:
    /// All borrowed; the sibling may be null.
    TOpenWidgetCommand(GUI::ICreatableWidget& widget, Parent& parent, GUI::IWidget* previousSibling)
        : m_widget(widget), m_parent(parent), m_previousSibling(previousSibling) {}

    void Execute() override {
        if (CreateUnder(m_widget, m_parent)) m_widget.PlaceAbove(m_previousSibling);
    }

private:
    GUI::ICreatableWidget& m_widget;
    Parent& m_parent;
    GUI::IWidget* m_previousSibling;
};

/// Creates a window, such as a tooltip, under its `Parent`, where the order among siblings does not matter.
template <class Parent>
class TOpenWindowCommand : public Core::ICommand {
public:
    TOpenWindowCommand(GUI::ICreatableWidget& window, Parent& parent) : m_window(window), m_parent(parent) {}

    void Execute() override { CreateUnder(m_window, m_parent); }

private:
    GUI::ICreatableWidget& m_window;
    Parent& m_parent;
};

}  // namespace Quarn::SkinEngine
