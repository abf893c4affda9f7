#pragma once

#include <memory>
#include <vector>

#include "Quarn/GUI/Native/NativeTargets.h"
#include "Quarn/GUI/Native/WidgetBase.h"

namespace Quarn::Graphics {
class CPixelAllowance;
}

namespace Quarn::GUI {

class CWidgetPainter;

/// How CWidget::CreateChildWindow makes its window.
struct CChildWindowOptions {
    bool clipChildren = false;
    bool doubleClicks = false;
    unsigned classStyle = 0;  ///< The system's CS_ flags.
};

/// A widget that creates its own child window. Subclasses define Create, give it a picture through GetGraphics, and
/// behaviour through the three targets, or through Dispatch for other messages.
///
/// A subclass whose OnClose must run when the object is deleted calls Destroy in its own destructor.
class CWidget : public CWidgetBase, public virtual ICreatableWidget {
public:
    ~CWidget() override;

    bool CreateInParentWidget(IWindow& host) override;
    bool CreateAtParentOffset(ILightWidget& parent) override;
    /// Creates a window of the framework's own class. The parent need not be one of ours.
    bool CreateChildWindow(HWND parent, const CChildWindowOptions& options);

    bool IsShown() const override;
    bool IsTransparent() const override;
    void SetSize(const C2DSize& size) override;
    void InvalidateNativeRect(const C2DRectangle& rectangle, bool erase) override;
    void SetPaintOnErase(bool paint) override { m_paintOnErase = paint; }
    void SetOffscreenType(EOffscreenType type) override;

    /// What the widget paints, kept at the size of its client area; null leaves painting to the window.
    virtual Graphics::I2DGraphics* GetGraphics() { return nullptr; }
    virtual IWidgetEventsTarget& GetEventsTarget() { return m_defaultEventsTarget; }
    /// With a target other than the default one, the widget captures the mouse while a button is down.
    virtual IMouseTarget& GetMouseTarget() { return m_defaultMouseTarget; }
    virtual IKeyboardTarget& GetKeyboardTarget() { return m_defaultKeyboardTarget; }
    /// Whether the mouse at that point of the client area is ours, or falls through to the window below.
    virtual bool AcceptsPoint(const C2DPoint& point) const;

    /// What the widget's window keeps for drawing, which its paints take from: the allowance of the outermost of our
    /// widgets that hold it, shared by all of ours inside that one. Made at its first use.
    std::shared_ptr<Graphics::CPixelAllowance> GetPixelAllowance();

protected:
    CWidget();

    /// Creates and subclasses a window of a system class. OnOpen is not called for it.
    bool CreateNativeChild(unsigned long extendedStyle, const char* className, const char* text, unsigned long style,
                           IWidget* parent);

    void Dispatch(INativeEvent& event) override;

    // To chain a subclass's own targets to.
    CNativeWidgetEventsHandler m_defaultEventsTarget{*this};
    CNativeMouseTarget m_defaultMouseTarget{*this};
    CNativeKeyboardTarget m_defaultKeyboardTarget{*this};

private:
    friend struct CChildWindowClass;
    using MouseHandler = void (IMouseTarget::*)(const IMouseEvent&);

    const Graphics::I2DGraphics* GetConstGraphics() const { return const_cast<CWidget*>(this)->GetGraphics(); }

    bool DispatchMouse(INativeEvent& event);
    bool DispatchKeyboard(INativeEvent& event);
    bool DispatchPainting(INativeEvent& event);

    void HandleDestroy(INativeEvent& event);
    void HandleSize(INativeEvent& event);
    void InvalidateOldAndNewPlace();
    void HandleMouseMove(const IMouseEvent& event);
    void HandleMouseLeave(const IMouseEvent& event);
    void HandlePress(bool& pressed, MouseHandler onDown, const IMouseEvent& event);
    void HandleRelease(bool& pressed, MouseHandler onUp, MouseHandler onClick, const IMouseEvent& event);
    /// Another window took the mouse, and the releases with it. Ends the presses without a click.
    void CancelPresses();
    /// Ends the presses of this window and of its children, as the loss of the mouse does. May delete this object.
    void ReleaseCaptureOfFamily();
    bool IsAnyButtonPressed() const { return m_leftPressed || m_rightPressed || m_middlePressed; }
    bool CapturesMouse() { return &GetMouseTarget() != &m_defaultMouseTarget; }

    std::unique_ptr<CWidgetPainter> m_painter;
    std::shared_ptr<Graphics::CPixelAllowance> m_pixelAllowance;  // while the widget is the outermost of ours
    // Which allowance the widget's paints take from, found by a walk up its windows that asks each whether it is one
    // of ours, which costs the system a look-up. Its key is the way that the walk took; it goes stale when a window on
    // it gets another parent or becomes a child or a top window, which the way no longer leads along. [the window's
    // thread]
    struct SAllowanceWay {
        std::vector<HWND> windows;   // the widget's own, then each parent that the walk came to
        bool endsAtForeign = false;  // at a window that is not one of our widgets
        std::shared_ptr<Graphics::CPixelAllowance> allowance;

        /// Whether the walk from `window` would take this way now.
        bool Leads(HWND window) const;
    } m_allowanceWay;
    C2DRectangle m_previousPlace;  // in the parent
    C2DPoint m_lastMousePosition;
    bool m_paintOnErase = false;
    bool m_leftPressed = false;
    bool m_rightPressed = false;
    bool m_middlePressed = false;
};

/// A plain widget that clips its children.
class CCustomWidget : public CWidget {
public:
    explicit CCustomWidget(bool doubleClicks = false) : m_doubleClicks(doubleClicks) {}

    bool Create(IWidget& parent) override {
        return CreateChildWindow(parent.GetHandle(), {.clipChildren = true, .doubleClicks = m_doubleClicks});
    }

private:
    bool m_doubleClicks;
};

/// The editor's outermost window: what the host places, shows and re-parents. It does not clip its children.
class CIsolationWidget : public CWidget {
public:
    bool Create(IWidget& parent) override { return Create(parent.GetHandle()); }
    /// Directly under a window of the host, which is left untouched.
    bool Create(HWND parent) { return CreateChildWindow(parent, {}); }
};

}  // namespace Quarn::GUI
