#pragma once

#include "Quarn/Core/ScopedListener.h"
#include "Quarn/GUI/Native/Widget.h"
#include "Quarn/Graphics/ShapeDrawers.h"

namespace Quarn::GUI::Widgets {

/// Shows a part of one larger widget, scrolled by bars, the arrow and page keys and the wheel. [GUI thread]
class CScrollablePane : public CWidget {
public:
    CScrollablePane();

    bool Create(IWidget& parent) override { return CreateChildWindow(parent.GetHandle(), {}); }

    /// Moves the widget's window into the pane and scrolls to its top left corner. Null detaches the content, which is
    /// borrowed and may die first.
    void SetContent(IWidget* content);
    /// Runs by itself whenever the pane or its content changes size.
    void UpdateScrollRange();

    /// In pixels.
    void SetHorizontalLineStep(int step) { m_horizontalStep = step; }
    void SetVerticalLineStep(int step) { m_verticalStep = step; }
    void ScrollHorizontally(int lines);
    void ScrollVertically(int lines);

    /// The system also adds and removes a bar as the content needs it.
    bool HasHorizontalScrollBar() const;
    bool HasVerticalScrollBar() const;
    void EnableHorizontalScrollBar();
    void EnableVerticalScrollBar();

    Graphics::I2DGraphics* GetGraphics() override { return &m_background; }
    IMouseTarget& GetMouseTarget() override { return m_wheelTarget; }
    IKeyboardTarget& GetKeyboardTarget() override { return m_keysTarget; }

protected:
    void Dispatch(INativeEvent& event) override;

private:
    class CWheelTarget final : public CMouseTarget {
    public:
        explicit CWheelTarget(CScrollablePane& pane) : CMouseTarget(&pane.m_defaultMouseTarget), m_pane(pane) {}
        void OnMouseWheel(const IMouseWheelEvent& event) override;

    private:
        CScrollablePane& m_pane;
    };

    class CKeysTarget final : public CKeyboardTarget {
    public:
        explicit CKeysTarget(CScrollablePane& pane) : CKeyboardTarget(&pane.m_defaultKeyboardTarget), m_pane(pane) {}
        void OnKeyDown(const IKeyEvent& event) override;
        bool WantsKey(const IKeyEvent& event) override;

    private:
        CScrollablePane& m_pane;
    };

    // `bar` is the system's SB_HORZ or SB_VERT, and `request` one of its scroll requests.
    void HandleScrollRequest(int bar, unsigned request);
    void ScrollBy(int bar, std::int64_t pixels);
    void PlaceContent();
    IWidget* GetLiveContent() const { return m_contentSizeListener.IsConnected() ? m_content : nullptr; }

    CWheelTarget m_wheelTarget{*this};
    CKeysTarget m_keysTarget{*this};
    Graphics::CColorDrawer m_background;
    int m_horizontalStep = 1;
    int m_verticalStep = 1;
    IWidget* m_content = nullptr;
    Core::CScopedListener m_contentSizeListener;
};

}  // namespace Quarn::GUI::Widgets
