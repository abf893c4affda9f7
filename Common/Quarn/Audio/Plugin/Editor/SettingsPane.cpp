/*
 * Builds the contents of a settings page when its window opens and takes them down when it closes.
 * OnOpen creates the content surface, lets the derived page fill a vertical column through
 * BuildLayout and sizes the surface to the result. The helpers wrap values as parameters, make
 * controls and labels, and join parameters with links. Parameters, native controls and links are
 * owned by the pane's lists and light widgets by the content's tree, while layout cells merely
 * refer to widgets. RemoveContents releases all of these in a fixed order, because they refer to
 * one another.
 */
#include "Quarn/Audio/Plugin/Editor/SettingsPane.h"

#include "Quarn/DataModel/GUIWidgets/NativeWidgets.h"
#include "Quarn/DataModel/Objects/CaptureParam.h"
#include "Quarn/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Quarn/Layout/WidgetLayoutCell.h"
#include "Quarn/System/Win32.h"

namespace Quarn::Audio::Plugin {

using DataModel::Objects::CParamInfo;
using Layout::ELayoutType;

namespace {

constexpr int kHorizontalMargin = 15;
constexpr int kVerticalMargin = 5;
constexpr int kCaptionSpacing = 5;

// The system colour is read once, when the pane is constructed.
std::unique_ptr<GUI::ILightWidget> MakeBackground() {
    const auto color = Graphics::CRGBColor::FromColorRef(GetSysColor(COLOR_WINDOW));
    return std::make_unique<GUI::LightWidgets::CGraphicsLightWidget>(
        std::make_unique<Graphics::CColorDrawer>(color, false));
}

}  // namespace

CSettingsPane::CSettingsPane(Core::TValue<bool>* useGlobal, int lineSpacing)
    : CWidgetEventsTarget(m_defaultEventsTarget),
      m_useGlobal(useGlobal),
      m_lineSpacing(lineSpacing),
      m_content(MakeBackground()) {}

// Closes the window while this class's members and its OnClose still exist; from a base destructor
// the call would no longer reach that override. Whatever a derived page holds is already destroyed
// here, so RemoveContents must not depend on it.
CSettingsPane::~CSettingsPane() { Destroy(); }

bool CSettingsPane::OnOpen(const GUI::IWindowCreateEvent& event) {
    if (!CWidgetEventsTarget::OnOpen(event) || !m_content.Create(*this)) return false;
    SetContent(&m_content);

    // The cells live no longer than this call. They position widgets that are owned elsewhere, so
    // dropping them leaves the page in place.
    Layout::CGroupLayoutCell page(0, 0, kHorizontalMargin, kVerticalMargin, m_lineSpacing, ELayoutType::Vertical);
    BuildLayout(page);
    page.RequestLayout();
    m_content.SetSize(page.GetSize());
    return true;
}

// The contents go first, before the base class handles the close.
void CSettingsPane::OnClose(const GUI::IEvent& event) {
    RemoveContents();
    CWidgetEventsTarget::OnClose(event);
}

void CSettingsPane::RemoveContents() {
    // Links switch one another on and off, so none may die while another is still connected.
    for (const auto& link : m_links) link->Disconnect();
    // Points into m_links, so it must be reset before the list is cleared or it would dangle.
    m_useGlobalLink = nullptr;
    m_links.clear();
    m_nativeWidgets.clear();
    m_content.GetLightWidget().RemoveAllChildren();
    // Last, because check boxes and links refer to these parameters.
    m_params.clear();
}

void CSettingsPane::AddUseGlobalSwitch(Layout::IGroupLayoutCell& page, const char* caption) {
    if (!m_useGlobal) return;
    DataModel::IParam& useGlobal = AdoptParam(DataModel::CreateWrapper(
        *m_useGlobal, DescribeSwitch(), &Core::TValue<bool>::GetValue, &Core::TValue<bool>::SetValue));
    m_useGlobalLink = &AdoptLink(std::make_unique<Link>());
    // Reversed, so a checked box (true) writes false to the enabled state of the targets. These
    // join later, through DisableWhileGlobal.
    m_useGlobalLink->SetReverse(true);
    m_useGlobalLink->AddSource(&useGlobal);
    m_useGlobalLink->Enable(true);

    Group line = MakeGroup(ELayoutType::Horizontal, kCaptionSpacing);
    line->AddCell(MakeCell(MakeControl<DataModel::GUIWidgets::CGUISysParamCheckBox>(useGlobal)));
    line->AddCell(MakeLabel(caption));
    AddAtLeft(page, std::move(line));
}

// Without a switch there is no link and the widget is left as it is. The same happens if this is
// called before AddUseGlobalSwitch.
void CSettingsPane::DisableWhileGlobal(Core::IEnable& widget) {
    if (m_useGlobalLink) m_useGlobalLink->AddTarget(&BindEnabled(widget));
}

CSettingsPane::Cell CSettingsPane::AdoptLightWidget(std::unique_ptr<GUI::ILightWidget> widget) {
    // The cell takes its reference before ownership moves on. Moving the pointer does not move the
    // widget, so the reference holds until RemoveAllChildren.
    Cell cell = std::make_unique<Layout::CLightWidgetLayoutCell>(*widget);
    m_content.GetLightWidget().AddChild(std::move(widget));
    return cell;
}

CSettingsPane::Cell CSettingsPane::MakeLabel(const char* text, const Graphics::IFont& font) {
    auto label = std::make_unique<GUI::LightWidgets::CTextLightWidget>(true);
    label->GetDrawer().SetFont(font);
    label->GetText().SetValue(text);
    return AdoptLightWidget(std::move(label));
}

DataModel::IParam& CSettingsPane::MakeParam(const DataModel::Objects::IConstParamInfo& info) {
    return AdoptParam(std::make_unique<DataModel::Objects::CCaptureParam>(info));
}

// Presents the enabled state as a Boolean parameter, which lets a link switch the target by
// writing a value.
DataModel::IParam& CSettingsPane::BindEnabled(Core::IEnable& target) {
    return AdoptParam(
        DataModel::CreateWrapper(target, DescribeSwitch(), &Core::IEnable::IsEnabled, &Core::IEnable::Enable));
}

// Targets are left to the caller, who adds them to the returned link.
CSettingsPane::Link& CSettingsPane::MakeChangeLink(const DataModel::IConstParam* source) {
    Link& link = AdoptLink(std::make_unique<Link>());
    link.SetTriggerOnModify(true);
    link.AddSource(source);
    link.Enable(true);
    return link;
}

// Shared by the check box's parameter and the wrappers of BindEnabled, so that both ends of the
// link have the same type and range.
CParamInfo CSettingsPane::DescribeSwitch() { return {"", 0, DataModel::Objects::EParamType::Boolean, 1, 0}; }

CSettingsPane::Cell CSettingsPane::MakeCell(GUI::IWidget& widget) {
    return std::make_unique<Layout::CWidgetLayoutCell>(widget);
}

CSettingsPane::Group CSettingsPane::MakeGroup(ELayoutType type, int spacing) {
    return std::make_unique<Layout::CGroupLayoutCell>(0, 0, 0, 0, spacing, type);
}

void CSettingsPane::AddAtLeft(Layout::IGroupLayoutCell& group, Cell cell) {
    Layout::CLayoutOptions options;
    options.SetHAlign(Layout::EHAlign::Left);
    group.AddCell(std::move(cell), options);
}

}  // namespace Quarn::Audio::Plugin
