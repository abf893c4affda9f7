#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Quarn/GUI/LightWidgets/LightWidgetAdapter.h"
#include "Quarn/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Quarn/Graphics/ShapeDrawers.h"
#include "Tests/Support/Canvas.h"
#include "Tests/Support/Windows.h"

namespace Quarn::Testing {

/// What is on the screen in a window's client area, child windows included, once waiting paints are done. No other
/// message is dispatched, so the mouse stays over what it was over.
inline std::unique_ptr<CCanvas> CaptureWindow(HWND window) {
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    const Core::C2DSize size = GUI::Win32GetClientArea(window).GetSize();
    auto canvas = std::make_unique<CCanvas>(size.width, size.height, 24);
    const HDC dc = GetDCEx(window, nullptr, DCX_CACHE);
    BitBlt(canvas->GetSurface().GetDC(), 0, 0, size.width, size.height, dc, 0, 0, SRCCOPY);
    ReleaseDC(window, dc);
    return canvas;
}

/// Light widgets in a real window, on a plain background that takes no mouse input. Points are the background's.
class CLightHost {
public:
    explicit CLightHost(const Core::C2DSize& size = {200, 100}, const Graphics::CRGBColor& color = Graphics::kBlack)
        : m_window(size), m_root(std::make_unique<Graphics::CColorDrawer>(color, false)), mouse(Open(size)) {}

    GUI::ILightWidget& GetRoot() { return m_root; }
    GUI::CLightWidgetAdapter& GetAdapter() { return m_adapter; }
    HWND GetHandle() const { return m_adapter.GetHandle(); }

    /// Borrows the widget, which may die before or after the host.
    void Add(GUI::ILightWidget& widget, const Core::C2DPoint& position = {}) {
        widget.SetPosition(position);
        widget.SetParent(&m_root);
    }

    /// Makes a widget that the host owns.
    template <class Widget, class... Arguments>
    Widget& Emplace(const Core::C2DPoint& position, Arguments&&... arguments) {
        auto owner = std::make_unique<Widget>(std::forward<Arguments>(arguments)...);
        Widget& widget = *owner;
        widget.SetPosition(position);
        m_root.AddChild(std::move(owner));
        return widget;
    }

    /// Keys go to the widget that has the focus.
    void PressKey(int virtualKey) { Testing::PressKey(GetHandle(), virtualKey); }
    void Type(std::string_view text) { TypeText(GetHandle(), text); }

    /// Paints only what was invalidated, as do the two that read pixels: a missing invalidation shows.
    void Repaint() { UpdateWindow(GetHandle()); }
    std::unique_ptr<CCanvas> Capture() { return CaptureWindow(GetHandle()); }
    Graphics::CRGBColor GetColor(const Core::C2DPoint& point) { return Capture()->GetColor(point.x, point.y); }

private:
    HWND Open(const Core::C2DSize& size) {
        m_root.SetSize(size);
        EXPECT_TRUE(m_adapter.Create(m_window.GetWidget()));
        return GetHandle();
    }

    CHostWindow m_window;
    GUI::LightWidgets::CGraphicsLightWidget m_root;
    GUI::CLightWidgetAdapter m_adapter{Core::TOwnership<GUI::ILightWidget>(m_root)};

public:
    CMouse mouse;  // last: it needs the window
};

/// One thing done to a shown widget, and what of the widget it should invalidate: "" for nothing, "*" for all of it, or
/// else each rectangle as "x,y wxh;". A rectangle invalidated twice counts once.
struct CRepaintStep {
    std::string name;
    std::function<void()> act;
    std::string invalidated;
};

/// Takes the steps in order, and checks what each of them invalidated.
inline void ExpectRepaints(const GUI::CLightWidget& widget, std::initializer_list<CRepaintStep> steps) {
    std::string invalidated;
    const Core::TScopedArgListener<const Core::C2DRectangle&> listener(
        widget.GetInvalidatedRectEvent(), [&](const Core::C2DRectangle& rectangle) {
            const std::string part = rectangle == Core::C2DRectangle(widget.GetSize())
                                         ? "*"
                                         : std::to_string(rectangle.x) + ',' + std::to_string(rectangle.y) + ' ' +
                                               std::to_string(rectangle.width) + 'x' +
                                               std::to_string(rectangle.height) + ';';
            if (invalidated.find(part) == std::string::npos) invalidated += part;
        });
    for (const auto& [name, act, expected] : steps) {
        invalidated.clear();
        act();
        EXPECT_EQ(invalidated, expected) << name;
    }
}

}  // namespace Quarn::Testing
