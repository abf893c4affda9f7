#pragma once

#include "Quarn/DataModel/Controls/ParamTextControl.h"
#include "Quarn/DataModel/Controls/StringControl.h"
#include "Quarn/DataModel/GUIWidgets/FineEditor.h"
#include "Quarn/DataModel/GUIWidgets/SkinnedWidget.h"
#include "Quarn/Graphics/TextDrawer.h"

namespace Quarn::DataModel::GUIWidgets {

/// The text of a string, without a background. It takes the mouse, for tooltips and cursors.
class CGUIStringViewer : public TViewerWidget<Controls::CStringViewer, Graphics::CTextDrawer> {
public:
    explicit CGUIStringViewer(const IConstString& string);
};

/// The text of a parameter, at first in the system's colours for windows.
class CGUIParamTextWidget : public TViewerWidget<Controls::CParamTextViewer, Graphics::CTextDrawer> {
public:
    explicit CGUIParamTextWidget(const IConstParam& param);
};

/// The text of a string, without a background. A click opens an editor for it, and the right button resets it.
class CGUIStringEditableViewer : public TViewerWidget<Controls::CStringControl, Graphics::CTextDrawer> {
public:
    explicit CGUIStringEditableViewer(IString& string);

    GUI::IMouseTarget& GetMouseHandler() override { return m_mouseEvents; }

private:
    class CMouseEvents : public GUI::CMouseTarget {
    public:
        CMouseEvents(const GUI::ILightWidget& widget, IString& string) : m_string(string), m_editor(widget) {}

        void OnLeftClick(const GUI::IMouseEvent& event) override { m_editor.Open(m_string, event.GetPosition()); }
        void OnRightButtonDown(const GUI::IMouseEvent& event) override;

    private:
        IString& m_string;
        CFineEditor m_editor;
    };

    CMouseEvents m_mouseEvents{*this, GetViewer()};
};

}  // namespace Quarn::DataModel::GUIWidgets
