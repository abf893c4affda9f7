#pragma once

#include "Quarn/DataModel/GUIWidgets/Input/PressControls.h"
#include "Quarn/DataModel/GUIWidgets/SkinnedWidget.h"
#include "Quarn/DataModel/GUIWidgets/WidgetGraphics.h"
#include "Quarn/Graphics/EmptyGraphics.h"

namespace Quarn::DataModel::GUIWidgets {

/// Runs an action when it is clicked or Enter is pressed on it, and is enabled while the action is. The action must
/// outlive the button, and may delete it. [GUI thread]
template <class Look>
class TActionButton : public GUI::CLightWidget {
public:
    explicit TActionButton(Objects::IConstAction& action) : m_action(&action) {
        ConnectGraphics();
        AttachAction();
        SetAutoFocus(true);
    }
    ~TActionButton() override { DisconnectGraphics(); }

    /// Through which the button is connected to another action, never to null.
    CActionPointer& GetAction() { return m_action; }
    CPushableWidgetState& GetPushableState() { return m_pushableState; }
    Look& GetLook() { return m_look; }

    Graphics::I2DGraphics& GetGraphics() final { return m_look; }
    GUI::IMouseTarget& GetMouseHandler() override { return m_userControl; }
    GUI::IKeyboardTarget& GetKeyboardHandler() override { return m_userControl; }

protected:
    CActionButtonUserControl& GetUserControl() { return m_userControl; }

private:
    void AttachAction() {
        m_enableListener = {m_action->GetEnableChangedEvent(), [this] { UpdateEnabled(); }};
        UpdateEnabled();
    }
    void DetachAction() { m_enableListener.Reset(); }
    void UpdateEnabled() { Enable(m_action->IsEnabled()); }

    CActionPointer m_action;
    CPushableWidgetState m_pushableState{*this};
    Look m_look = MakePushableLook<Look>(m_pushableState);
    CActionButtonUserControl m_userControl{*this, m_pushableState, m_action};
    Core::CScopedListener m_enableListener;
    Core::CScopedListener m_disconnectListener{m_action.GetChangingEvent(), [this] { DetachAction(); }};
    Core::CScopedListener m_connectListener{m_action.GetChangedEvent(), [this] { AttachAction(); }};
};

using CGUIImageActionButton = TActionButton<CPushableImageWidgetGraphics>;
using CGUIInvisibleActionButton = TActionButton<Graphics::C2DEmptyGraphics>;

}  // namespace Quarn::DataModel::GUIWidgets
