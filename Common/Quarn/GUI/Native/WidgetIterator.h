#pragma once

#include "Quarn/Containers/Iterator.h"
#include "Quarn/GUI/WidgetInterfaces.h"

namespace Quarn::GUI {

/// Walks a widget's child windows, from the top of the Z order down. Windows that are not ours are wrapped on the way;
/// those of other processes are passed over. [the window's thread]
class CWidgetIterator final : public Containers::I2WaysIterator<IWidget> {
public:
    explicit CWidgetIterator(const IWidget& parent) : m_parent(parent) {}

    bool IsDone() const override { return !m_current; }
    void SetDone() override { m_current = nullptr; }
    void First() override;
    void Next() override;
    void Last() override;
    void Previous() override;
    const IWidget* GetCurrent() const override { return m_current; }
    IWidget* GetCurrent() override { return m_current; }

private:
    HWND GetTopChild() const;
    /// Stops at the first window that has a widget, going from `window` in that direction of GetWindow.
    void Seek(HWND window, unsigned direction);

    const IWidget& m_parent;
    IWidget* m_current = nullptr;
};

}  // namespace Quarn::GUI
