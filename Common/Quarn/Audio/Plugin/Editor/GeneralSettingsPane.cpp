/*
 * Builds a page on which the skin path can be typed or chosen with a file dialog, and the refresh
 * rate set where one was given. The controls edit the caller's objects through the references and
 * pointers handed to the constructor, so those objects must outlive the page. BuildLayout stacks
 * the lines from top to bottom and is the one place that tests for a missing refresh rate.
 */
#include "Quarn/Audio/Plugin/Editor/GeneralSettingsPane.h"

#include "Quarn/Audio/Plugin/Editor/SkinFileDialog.h"
#include "Quarn/DataModel/GUIWidgets/NativeWidgets.h"

namespace Quarn::Audio::Plugin {

using Layout::ELayoutType;

namespace {

constexpr int kSpacing = 5;
constexpr int kBrowseSpacing = 10;
constexpr Core::C2DSize kPathBoxSize{450, 20};
constexpr int kRateBoxWidth = 35;

constexpr float kMinRefreshRate = 1;
constexpr float kMaxRefreshRate = 500;
constexpr float kDefaultRefreshRate = 20;

}  // namespace

CGeneralSettingsPane::CGeneralSettingsPane(DataModel::CCaptureText& skinPath, Core::TValue<bool>* useGlobalSkin,
                                           Core::TValue<double>* refreshRate)
    : CSettingsPane(useGlobalSkin, kSpacing), m_skinPath(skinPath), m_refreshRate(refreshRate) {}

void CGeneralSettingsPane::BuildLayout(Layout::IGroupLayoutCell& page) {
    AddUseGlobalSwitch(page, "Use global skin");
    AddAtLeft(page, MakeGroup(ELayoutType::Vertical, 0));
    AddAtLeft(page, MakeLabel("Skin file path:"));
    AddAtLeft(page, MakeSkinPathLine());
    if (m_refreshRate) AddAtLeft(page, MakeRefreshRateLine());
}

CSettingsPane::Cell CGeneralSettingsPane::MakeSkinPathLine() {
    auto& pathBox = MakeControl<GUI::Widgets::CTextEditBoxBase>(m_skinPath);
    pathBox.SetSize(kPathBoxSize);
    DisableWhileGlobal(pathBox);

    auto& browseButton = CreateControl(std::make_unique<GUI::Widgets::CButton>());
    browseButton.SetCaption("Browse...");
    // Kept in a member because the lambda captures this: the subscription then ends with the pane.
    m_browseListener = {browseButton.GetClickedEvent(), [this] { BrowseSkinFile(); }};
    DisableWhileGlobal(browseButton);

    Group line = MakeGroup(ELayoutType::Horizontal, kBrowseSpacing);
    line->AddCell(MakeCell(pathBox));
    line->AddCell(MakeCell(browseButton));
    return line;
}

CSettingsPane::Cell CGeneralSettingsPane::MakeRefreshRateLine() {
    // The arguments run minimum, type, maximum, default, so this is 1 to 500 with a default of 20.
    const DataModel::Objects::CParamInfo info("", kMinRefreshRate, DataModel::Objects::EParamType::Float,
                                              kMaxRefreshRate, kDefaultRefreshRate);
    // Needs a refresh rate that is not null, which BuildLayout has checked.
    DataModel::IParam& rate = AdoptParam(DataModel::CreateWrapper(*m_refreshRate, info, &Core::TValue<double>::GetValue,
                                                                  &Core::TValue<double>::SetValue));
    auto& rateBox = MakeControl<DataModel::GUIWidgets::CGUISysParamTextEditBox>(rate);
    rateBox.SetSize({kRateBoxWidth, rateBox.GetSize().height});
    // Whole numbers are shown although the param is a float: a rate of 59.6 reads 60.
    rateBox.GetHeld().GetConverter().SetFormat("%.0f");
    rateBox.GetHeld().GetConverter().SetText("{value}");

    Group line = MakeGroup(ELayoutType::Horizontal, kSpacing);
    line->AddCell(MakeLabel("Output data refresh rate:"));
    line->AddCell(MakeCell(rateBox));
    line->AddCell(MakeLabel("Hz"));
    return line;
}

void CGeneralSettingsPane::BrowseSkinFile() {
    // A dialog that gives no file leaves the path as it was.
    if (const auto file = AskForSkinFile(*this, nullptr, m_skinPath.GetValue())) m_skinPath.SetValue(file.get());
}

}  // namespace Quarn::Audio::Plugin
