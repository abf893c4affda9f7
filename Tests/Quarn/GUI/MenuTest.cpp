#include "Quarn/GUI/Menus/Menu.h"

#include <gmock/gmock.h>

#include "Tests/Support/EventCounter.h"
#include "Tests/Support/ModalDriver.h"
#include "Tests/Support/Windows.h"

namespace Quarn::GUI {
namespace {

using namespace Testing;
using DataModel::Objects::CAction;
using testing::ElementsAre;
using BorrowedAction = Core::TOwnership<DataModel::Objects::IConstAction>;

std::unique_ptr<CAction> MakeAction(const char* name, Core::ICommand& command) {
    auto action = std::make_unique<CAction>(Core::TOwnership<Core::ICommand>(command));
    action->EditInfo().SetName(name);
    return action;
}

TEST(Menu, ShowsItsItemsAndFollowsTheirActions) {
    CEventCounter runs;
    const auto undo = MakeAction("Undo", runs);
    undo->Enable(false);
    CPopupMenu menu;
    menu.AddLabel("Edit");
    menu.AddSeparator();
    menu.AddItem(BorrowedAction(*undo));
    menu.AddSubMenu(std::make_unique<CMenu>("Presets"));
    menu.SetChecked(2, true);
    menu.SetChecked(4, true);
    EXPECT_THAT(DescribeMenu(menu.GetHandle()), ElementsAre("Edit", "-", "(*Undo)", "Presets"));

    undo->Enable(true);
    EXPECT_EQ(DescribeMenu(menu.GetHandle()).at(2), "*Undo");

    menu.Clear(false);
    for (const char* label : {"a", "b", "c"}) menu.AddLabel(label);
    undo->Enable(false);
    EXPECT_THAT(DescribeMenu(menu.GetHandle()), ElementsAre("a", "b", "c"));
}

TEST(Menu, ABorrowedSubMenuSurvivesAndIsEmptiedOnlyOnRequest) {
    CMenu borrowed("Borrowed");
    borrowed.AddLabel("Item");
    auto owned = std::make_unique<CMenu>("Owned");
    const HMENU ownedHandle = owned->GetHandle();
    {
        CPopupMenu menu;
        menu.AddSubMenu(Core::TOwnership<IMenu>(borrowed));
        menu.AddSubMenu(std::move(owned));
    }
    EXPECT_FALSE(IsMenu(ownedHandle));
    EXPECT_EQ(GetMenuItemCount(borrowed.GetHandle()), 1);

    CPopupMenu menu;
    menu.AddSubMenu(Core::TOwnership<IMenu>(borrowed));
    menu.Clear(true);
    EXPECT_EQ(GetMenuItemCount(borrowed.GetHandle()), 0);
}

TEST(PopupMenu, RunsTheChosenActionAndNothingForALabelOrWhenDismissed) {
    CHostWindow window;
    CEventCounter third, nested, unchosen;
    auto subMenu = std::make_unique<CMenu>("More");
    subMenu->AddItem(MakeAction("Unchosen", unchosen));
    subMenu->AddItem(MakeAction("Nested", nested));
    CPopupMenu menu;
    menu.AddLabel("Label");
    menu.AddSeparator();
    menu.AddItem(MakeAction("Third", third));
    menu.AddSubMenu(std::move(subMenu));

    CModalDriver user;
    const auto track = [&] { return menu.Track(window.GetWidget(), {50, 50}); };
    user.ChooseMenuItem({2});
    EXPECT_EQ(track(), 2);
    user.ChooseMenuItem({3, 1});
    EXPECT_EQ(track(), 1);
    user.ChooseMenuItem({0});
    EXPECT_EQ(track(), CPopupMenu::kNoChoice);
    user.DismissMenu();
    EXPECT_EQ(track(), CPopupMenu::kNoChoice);
    EXPECT_THAT((std::vector{third.GetCount(), nested.GetCount(), unchosen.GetCount()}), ElementsAre(1, 1, 0));
}

TEST(PopupMenu, MakesTheItemsOfADeferredSubMenuWhenItFirstOpensAndRunsTheOneChosen) {
    CHostWindow window;
    CEventCounter chosen;
    int fills = 0;
    CPopupMenu menu;
    menu.AddLabel("Label");
    menu.AddSubMenu(std::make_unique<CDeferredMenu>("Later", [&](IMenu& later) {
        ++fills;
        later.AddLabel("First");
        later.AddItem(MakeAction("Second", chosen));
    }));
    const HMENU later = GetSubMenu(menu.GetHandle(), 1);

    CModalDriver user;
    const auto track = [&] { return menu.Track(window.GetWidget(), {50, 50}); };
    user.ChooseMenuItem({0});
    EXPECT_EQ(track(), CPopupMenu::kNoChoice);
    EXPECT_EQ(GetMenuItemCount(later), 0);

    user.ChooseMenuText("Later");
    user.ChooseMenuText("Second");
    EXPECT_EQ(track(), 1);
    user.ChooseMenuText("Later");
    user.DismissMenu();
    EXPECT_EQ(track(), CPopupMenu::kNoChoice);
    EXPECT_THAT(user.menus, ElementsAre(ElementsAre("Label", "Later"), ElementsAre("Label", "Later"),
                                        ElementsAre("First", "Second"), ElementsAre("Label", "Later"),
                                        ElementsAre("First", "Second")));
    EXPECT_EQ(fills, 1);
    EXPECT_EQ(chosen.GetCount(), 1);
}

}  // namespace
}  // namespace Quarn::GUI
