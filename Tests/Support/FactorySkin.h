#pragma once

#include "Tests/Support/TinySkin.h"

// Where the factory skin has its controls.

namespace Quarn::Testing {

inline constexpr Core::C2DPoint kBypassButton{536, 22}, kUndoButton{607, 22}, kRedoButton{643, 22};
inline constexpr Core::C2DPoint kMenuButton{691, 22}, kInstantEntry{230, 59}, kPanLawButton{648, 336};
inline constexpr Core::C2DPoint kResetPeakButton{648, 366}, kResetAverageButton{648, 396};

inline constexpr int kKnobCount = 7;
constexpr Core::C2DPoint GetKnobPlace(int knob) { return {53 + 78 * knob, 368}; }

/// The window of the skin's background, which draws every widget. Loading a skin replaces it.
inline HWND FindSkinBackground(HWND pageParent) { return GetWindow(FindSkinWindow(pageParent), GW_CHILD); }

}  // namespace Quarn::Testing
