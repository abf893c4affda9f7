#pragma once

#include <string>

#include "Tests/Support/Windows.h"

namespace Quarn::Testing {

/// A skin 80 pixels high, which its width tells from others. It keeps the parameter "zoom", from 0 to 100.
inline std::string MakeTinySkin(int width, const std::string& elements = {}, const std::string& attributes = {}) {
    return "<SKIN width='" + std::to_string(width) + "' height='80' " + attributes +
           "><PARAM id='zoom' min='0' max='100' default='1' persistent='true'/>" + elements + "</SKIN>";
}

/// The part of an editor's state that holds the "zoom" of a tiny skin.
inline std::string MakeZoomState(int zoom) {
    return "<version>2</version><state><version>2</version><paramStates><paramCount>1</paramCount><param0>"
           "<name>zoom</name><value>" +
           std::to_string(zoom) +
           "</value></param0></paramStates>"
           "<curveStates><curveCount>0</curveCount></curveStates>"
           "<surfaceStates><surfaceCount>0</surfaceCount></surfaceStates>"
           "<stringStates><stringCount>0</stringCount></stringStates>"
           "<collectionCountStates><collectionCount>0</collectionCount></collectionCountStates></state>";
}

/// The skin's window inside the window that holds the property page; null while no skin is loaded.
inline HWND FindSkinWindow(HWND pageParent) {
    for (const HWND child : GetChildWindows(pageParent)) {
        if (const HWND skin = GetWindow(child, GW_CHILD)) return skin;
    }
    return nullptr;
}

/// Right-clicks the background of a skin, and returns when the menu and all that followed it are closed.
inline void OpenEditorMenu(HWND skinWindow) {
    CMouse(skinWindow).Click({1, 1}, CMouse::EButton::Right);
    PumpMessages();
}

}  // namespace Quarn::Testing
