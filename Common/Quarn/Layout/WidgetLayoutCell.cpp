/*
 * Ties layout cells to widgets in both directions: measuring takes the widget's size into the
 * cell, and arranging hands visibility, position and size back to the widget. The base class fixes
 * the order of the steps and leaves the placing to PlaceWidget, which differs between light and
 * native widgets. A native widget's cell keeps its children in an inner group offset to the client
 * area, so the window's borders stay out of their layout.
 */
#include "Quarn/Layout/WidgetLayoutCell.h"

#include "Quarn/GUI/LightWidgets/ILightWidget.h"
#include "Quarn/GUI/WidgetInterfaces.h"

namespace Quarn::Layout {

CBaseWidgetLayoutCell::CBaseWidgetLayoutCell(GUI::IObject& widget, int hMargin, int vMargin, int spacing,
                                             ELayoutType type)
    : CGroupLayoutCell(widget.GetSize().width, widget.GetSize().height, hMargin, vMargin, spacing, type),
      m_object(widget),
      m_visible(widget.IsVisible()) {
    SetAutoSize(false);
}

void CBaseWidgetLayoutCell::SetVisible(bool visible) {
    m_visible = visible;
    UpdateWidgetVisibility();
}

// m_visible keeps the caller's wish while the cell is not displayed, so a later Arrange can show
// the widget again.
void CBaseWidgetLayoutCell::UpdateWidgetVisibility() { m_object.SetVisible(m_visible && IsDisplayed()); }

void CBaseWidgetLayoutCell::SetFixedSize(const C2DSize& size) {
    m_sizeGiven = true;
    CGroupLayoutCell::SetFixedSize(size);
}

void CBaseWidgetLayoutCell::ApplyLayout() {
    // This call sets m_sizeGiven, so later passes keep the cell's size and do not ask the widget
    // again.
    if (!m_sizeGiven) SetFixedSize(m_object.GetSize());
    UpdateSize();
}

void CBaseWidgetLayoutCell::Arrange(const C2DRectangle& rectangle) {
    UpdateWidgetVisibility();
    // Placing comes before arranging the children, because a native widget's content group gets
    // its size there.
    PlaceWidget(rectangle.GetTopLeft());
    // The children are laid out relative to the widget, so the base gets a rectangle made from the
    // size alone. The cell's real position is stored afterwards.
    CGroupLayoutCell::Arrange(C2DRectangle(GetSize()));
    StorePosition(rectangle.GetTopLeft());
}

CLightWidgetLayoutCell::CLightWidgetLayoutCell(GUI::ILightWidget& widget, int hMargin, int vMargin, int spacing,
                                               ELayoutType type)
    : CBaseWidgetLayoutCell(widget, hMargin, vMargin, spacing, type), m_widget(widget) {}

void CLightWidgetLayoutCell::PlaceWidget(const C2DPoint& position) {
    m_widget.SetPosition(position);
    m_widget.GetGraphics().SetSize(GetSize());
}

CWidgetLayoutCell::CWidgetLayoutCell(GUI::IWidget& widget, int hMargin, int vMargin, int spacing, ELayoutType type)
    : CBaseWidgetLayoutCell(widget, 0, 0, 0, ELayoutType::Vertical),
      m_widget(widget),
      m_content(0, 0, hMargin, vMargin, spacing, type) {
    const C2DRectangle client = widget.GetClientArea();
    CLayoutOptions atClientArea;
    atClientArea.SetHPosition(client.x);
    atClientArea.SetVPosition(client.y);
    // The qualified call is needed: this class's own AddCell forwards to m_content and would add
    // the group to itself.
    CGroupLayoutCell::AddCell(Core::TOwnership<ILayoutCell>(m_content), atClientArea);
}

void CWidgetLayoutCell::ApplyLayout() {
    CBaseWidgetLayoutCell::ApplyLayout();

    // The content group's position already accounts for the borders to the left and above.
    const C2DRectangle client(m_widget.GetClientArea().GetTopLeft(), m_widget.GetClientSize());
    const C2DSize farBorders = m_widget.GetSize() + -C2DSize{client.GetRight(), client.GetBottom()};
    C2DSize size = GetSize();
    for (const EAxis axis : kAxes) {
        // With a widget 100 wide whose client area ends at 96, the far border is 4, so a measured
        // width of 60 becomes 64.
        if (IsAutoSized(axis)) SetAlong(axis, size, Along(axis, size) + Along(axis, farBorders));
    }
    SetSize(size);
}

void CWidgetLayoutCell::PlaceWidget(const C2DPoint& position) {
    C2DPoint inParent = position;
    if (m_positionReference && m_widget.GetHandle()) inParent += m_positionReference->GetPositionInHost();
    // Turns a position counted from the parent's window corner into one counted from its client
    // area: 30 becomes 26 when that area starts at 4.
    if (const GUI::IWidget* parent = m_widget.GetParentWidget()) inParent -= parent->GetClientArea().GetTopLeft();

    m_widget.SetPosition(inParent);
    m_widget.SetSize(GetSize());
    // Read only after SetSize, since the client size depends on the new window size.
    m_content.SetSize(m_widget.GetClientSize());
}

}  // namespace Quarn::Layout
