#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Quarn/Core/CharString.h"
#include "Quarn/Core/Ownership.h"
#include "Quarn/DataModel/Objects/Action.h"
#include "Quarn/GUI/Types.h"

struct HMENU__;
using HMENU = HMENU__*;

namespace Quarn::GUI {

class IWidget;

/// A menu whose items run actions. Items are appended, and counted from 0. Borrowed actions and submenus must last for
/// as long as the menu is shown or changed. [GUI thread]
class IMenu {
public:
    /// What a parent menu shows for this one; empty when there is none.
    virtual const char* GetTitle() const = 0;
    /// An item that does nothing.
    virtual void AddLabel(const char* text) = 0;
    /// The item takes the action's name, and is greyed whenever the action is disabled.
    virtual void AddItem(Core::TOwnership<DataModel::Objects::IConstAction> action) = 0;
    virtual void AddSeparator() = 0;
    virtual void AddSubMenu(Core::TOwnership<IMenu> menu) = 0;
    /// Deletes what the menu owns. With `recursive`, borrowed submenus are emptied too.
    virtual void Clear(bool recursive) = 0;
    virtual void SetChecked(int position, bool checked) = 0;
    virtual HMENU GetHandle() const = 0;
    virtual ~IMenu() = default;
};

class CMenuBase : public IMenu {
public:
    CMenuBase(const CMenuBase&) = delete;
    CMenuBase& operator=(const CMenuBase&) = delete;
    ~CMenuBase() override;

    const char* GetTitle() const override { return m_title.GetString(); }
    void AddLabel(const char* text) override;
    void AddItem(Core::TOwnership<DataModel::Objects::IConstAction> action) override;
    void AddSeparator() override;
    void AddSubMenu(Core::TOwnership<IMenu> menu) override;
    void Clear(bool recursive) override;
    void SetChecked(int position, bool checked) override;
    HMENU GetHandle() const override { return m_handle; }

    void SetItemEnabled(int position, bool enabled);

    /// Makes the items of the `CDeferredMenu` with this handle, when it is this menu or one below it and has not made
    /// them yet. False when there is no such menu.
    bool PrepareSubMenu(HMENU opening);

protected:
    /// Takes over the handle.
    CMenuBase(HMENU handle, const char* title);

    /// Runs the action, if any, of an item in this menu or below it. False for labels, separators and foreign items.
    static bool ExecuteItem(HMENU menu, int position);

private:
    struct CItemData;

    void Append(unsigned type, const char* text, std::unique_ptr<CItemData> data);
    void SetItemState(int position, unsigned flags, bool set);

    HMENU m_handle;
    Core::CCharString m_title;
    std::vector<std::unique_ptr<CItemData>> m_items;  // by position; null for labels and separators
};

/// A menu to be shown as a submenu.
class CMenu : public CMenuBase {
public:
    explicit CMenu(const char* title);
};

/// A submenu that makes its items when it first opens, so that a long list costs only what the user looks at.
class CDeferredMenu : public CMenu {
public:
    /// `fill` runs once, inside the modal loop of the popup menu that shows this one, and only if it opens.
    CDeferredMenu(const char* title, std::function<void(IMenu&)> fill);

    /// Runs `fill`, the first time only.
    void Fill();

private:
    std::function<void(IMenu&)> m_fill;
};

class CPopupMenu : public CMenuBase {
public:
    static constexpr int kNoChoice = -1;

    CPopupMenu();

    /// Shows the menu until it is closed, then runs the chosen item's action and returns the item's position in the
    /// menu that holds it. Messages are dispatched meanwhile; they and the action may destroy the owner. A
    /// `CDeferredMenu` below this one makes its items as it opens.
    virtual int Track(const IWidget& owner, const C2DPoint& screenPoint);
};

}  // namespace Quarn::GUI
