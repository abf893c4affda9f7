#include "Quarn/GUI/Native/Win32Events.h"

#include <gtest/gtest.h>

#include "Tests/Support/Canvas.h"
#include "Tests/Support/Windows.h"

namespace Quarn::GUI {
namespace {

TEST(Win32Events, DecodeSignedPositionsButtonsAndModifiers) {
    CWin32NativeEvent message(nullptr, WM_MOUSEMOVE, MK_RBUTTON | MK_XBUTTON2, 0x0007FFFE);
    const CWin32MouseEvent event(message);
    EXPECT_EQ(event.GetPosition(), (C2DPoint{-2, 7}));
    EXPECT_FALSE(event.IsButtonDown(EMouseButton::Left));
    EXPECT_TRUE(event.IsButtonDown(EMouseButton::Right));
    EXPECT_TRUE(event.IsButtonDown(EMouseButton::Extra));

    const Testing::CScopedKeyDown shift(VK_SHIFT);
    EXPECT_TRUE(event.IsModifierDown(EModifier::Shift));
    EXPECT_FALSE(event.IsModifierDown(EModifier::Control));
}

TEST(Win32Events, CountWholeWheelNotches) {
    for (const auto& [delta, notches] : {std::pair{-240, -2}, {60, 0}, {-119, 0}, {130, 1}}) {
        CWin32NativeEvent message(nullptr, WM_MOUSEWHEEL, MAKEWPARAM(MK_LBUTTON, delta), 0);
        EXPECT_EQ(CWin32MouseWheelEvent(message).GetDelta(), notches);
    }
}

TEST(Win32Events, TellCharactersFromKeys) {
    CWin32NativeEvent typed(nullptr, WM_CHAR, '\r', 3);
    EXPECT_EQ(CWin32KeyEvent(typed).GetKey(), EKeyCode::Character);
    EXPECT_EQ(CWin32KeyEvent(typed).GetCharacter(), '\r');
    EXPECT_EQ(CWin32KeyEvent(typed).GetRepeatCount(), 3);

    CWin32NativeEvent pressed(nullptr, WM_KEYDOWN, VK_CONTROL, 1);
    EXPECT_EQ(CWin32KeyEvent(pressed).GetKey(), EKeyCode::Other);
    EXPECT_EQ(CWin32KeyEvent(pressed).GetCharacter(), -1);
}

}  // namespace
}  // namespace Quarn::GUI
