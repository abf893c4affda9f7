/*
 * Wraps a parameter or a string in its dialog, then opens that at a point of the widget, in place
 * of the dialog before.
 */
#include "Quarn/DataModel/GUIWidgets/FineEditor.h"

#include "Quarn/DataModel/GUIWidgets/FineEditDialogs.h"

namespace Quarn::DataModel::GUIWidgets {

CFineEditor::CFineEditor(const GUI::ILightWidget& widget) : m_widget(widget) {}

// Defined here, where the dialog's type is complete, as `unique_ptr` needs to delete it.
CFineEditor::~CFineEditor() = default;

void CFineEditor::Open(Controls::IParamControl& control, const Core::C2DPoint& point) {
    Show(std::make_unique<CGUISysParamFineEditDialog>(control), point);
}

void CFineEditor::Open(IString& string, const Core::C2DPoint& point) {
    Show(std::make_unique<CGUISysStringFineEditDialog>(string), point);
}

void CFineEditor::Show(std::unique_ptr<CBaseFineEditDialog> dialog, const Core::C2DPoint& point) {
    // The previous dialog is destroyed here, and so closed, before the new one is created. The new
    // one stays hidden until it has been moved into place.
    m_dialog = std::move(dialog);
    m_dialog->SetVisible(false);
    if (!m_dialog->Create(m_widget.GetOwnerHandle())) return;
    m_dialog->SetPosition(GUI::WidgetToScreen(point, m_widget));
    m_dialog->BringToFront();
    m_dialog->SetVisible(true);
}

}  // namespace Quarn::DataModel::GUIWidgets
