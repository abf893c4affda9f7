#include "Quarn/DataModel/GUIWidgets/TextWidgets.h"

#include "Quarn/System/Win32.h"

namespace Quarn::DataModel::GUIWidgets {

CGUIStringViewer::CGUIStringViewer(const IConstString& string) : TViewerWidget(string) {
    GetLook().SetTransparent(true);
    SetMouseSensitive(true);
}

CGUIParamTextWidget::CGUIParamTextWidget(const IConstParam& param) : TViewerWidget(param) {
    GetLook().SetBackgroundColor(Graphics::CRGBColor::FromColorRef(GetSysColor(COLOR_WINDOW)));
    GetLook().SetColor(Graphics::CRGBColor::FromColorRef(GetSysColor(COLOR_WINDOWTEXT)));
}

CGUIStringEditableViewer::CGUIStringEditableViewer(IString& string) : TViewerWidget(string) {
    GetLook().SetTransparent(true);
    SetMouseSensitive(true);
}

void CGUIStringEditableViewer::CMouseEvents::OnRightButtonDown(const GUI::IMouseEvent&) {
    m_string.Capture();
    m_string.SetValue(m_string.GetInfo().GetDefault());
    m_string.Release();
}

}  // namespace Quarn::DataModel::GUIWidgets
