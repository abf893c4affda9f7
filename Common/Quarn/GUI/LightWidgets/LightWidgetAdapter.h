#pragma once

#include <memory>

#include "Quarn/Core/ScopedListener.h"
#include "Quarn/GUI/LightWidgets/ILightWidget.h"
#include "Quarn/GUI/Native/Widget.h"

namespace Quarn::GUI {

/// The native widget that hosts a tree of light widgets: it paints the tree and routes the window's input into it.
/// Its size and enabled state follow the root's, and the other way round.
class CLightWidgetAdapter : public CWidget, public CWidgetEventsTarget {
public:
    /// A borrowed root must outlive the adapter.
    explicit CLightWidgetAdapter(Core::TOwnership<ILightWidget> root);
    ~CLightWidgetAdapter() override;

    virtual ILightWidget& GetLightWidget() const { return *m_root; }

    /// The topmost widget, this one or a descendant, that takes the mouse at a point in its coordinates. A child has
    /// the pixels of its size from its position on, its left column and top row among them.
    static ILightWidget* FindWidgetAt(ILightWidget& widget, const C2DPoint& point);

    bool Create(IWidget& parent) override;
    Graphics::I2DGraphics* GetGraphics() override { return &m_root->GetRecursiveGraphics(); }
    IWidgetEventsTarget& GetEventsTarget() override { return *this; }
    IMouseTarget& GetMouseTarget() override { return *m_mouseTarget; }
    IKeyboardTarget& GetKeyboardTarget() override { return *m_keyboardTarget; }
    bool AcceptsPoint(const C2DPoint& point) const override;

    void SetMouseSensitive(bool sensitive) override;
    /// Sets the root's.
    void SetCursor(const ICursor* cursor) override { m_root->SetCursor(cursor); }
    /// That of the light widget under the mouse, if there is one.
    const ICursor* GetCursor() const override;

    void OnSize(const ISizeEvent& event) override;
    void OnEnable(const IEnableEvent& event) override;

private:
    class CInputManager;
    class CKeyboardTarget;
    class CMouseTarget;

    void OnRootSizeChanged() { SetSize(m_root->GetSize()); }
    void OnRootEnableChanged() { Enable(m_root->IsEnabled()); }

    Core::TOwnership<ILightWidget> m_root;
    std::unique_ptr<CInputManager> m_inputManager;
    std::unique_ptr<IMouseTarget> m_mouseTarget;
    std::unique_ptr<IKeyboardTarget> m_keyboardTarget;
    Core::CScopedListener m_rootSizeListener;
    Core::CScopedListener m_rootEnableListener;
};

}  // namespace Quarn::GUI
