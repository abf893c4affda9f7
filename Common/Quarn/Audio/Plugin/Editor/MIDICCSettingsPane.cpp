/*
 * Gives each parameter a row with its MIDI channel, controller number, enable box, Learn button,
 * response curve and range ends. AddMasters runs before the rows: it creates the master links and
 * the shared learning params and leaves them in m_shared, where AddSetting picks them up.
 * AddSetting wraps the accessors of one setting as params, so an edit in a control goes to the
 * setting through its setter. While Learn is down, two capture links copy the last message's
 * channel and number into those same params, so a learnt value takes the same path as a typed one.
 */
#include "Quarn/Audio/Plugin/Editor/MIDICCSettingsPane.h"

#include <iterator>

#include "Quarn/Core/Text.h"
#include "Quarn/DataModel/GUIWidgets/Knobs/TextControl.h"
#include "Quarn/DataModel/GUIWidgets/NativeWidgets.h"
#include "Quarn/DataModel/Links/SingleLinks.h"
#include "Quarn/GUI/Cursor.h"

namespace Quarn::Audio::Plugin {

using namespace DataModel::GUIWidgets;
using DataModel::CreateConstWrapper;
using DataModel::CreateWrapper;
using DataModel::IParam;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::EParamType;
using DataModel::Objects::IConstParamInfo;

namespace {

constexpr Core::C2DSize kNumberBoxSize{30, 20};
constexpr Core::C2DSize kLearnButtonSize{60, 25};
constexpr Core::C2DSize kResponseListSize{72, 22};
constexpr int kRangeEndWidth = 70;
constexpr float kRangeEndPixelRange = 100;

/// In the order of `Math::EParamValueCurve`.
constexpr const char* kResponseNames[] = {"Fast 5", "Fast 4", "Fast 3", "Fast 2", "Fast 1", "Fast",  "Linear",
                                          "Slow",   "Slow 1", "Slow 2", "Slow 3", "Slow 4", "Slow 5"};
// The position of a name is the curve's number, so the array must match the enum in length and
// order; this checks the length.
static_assert(std::size(kResponseNames) == Math::kResponseCurvesCount);

CParamInfo DescribeInteger(int min, int max, int defaultValue) {
    return {"", static_cast<float>(min), EParamType::Integer, static_cast<float>(max),
            static_cast<float>(defaultValue)};
}

CParamInfo DescribeNumber(int defaultNumber) { return DescribeInteger(0, kMaxMIDIData, defaultNumber); }

CParamInfo DescribeResponse() { return DescribeInteger(0, Math::kResponseCurvesCount - 1, Math::kResponseLinear); }

CParamInfo DescribeRangeEnd(const IConstParamInfo& param, const char* prefix, float defaultValue) {
    // Starting from a copy keeps the parameter's own range and unit for the range end; a parameter
    // named Gain gives "Min Gain" or "Max Gain".
    CParamInfo info(param);
    info.SetDefault(defaultValue);
    info.SetName((Core::CCharString(prefix) + param.GetName()).GetString());
    return info;
}

}  // namespace

CMIDICCSettingsPane::CMIDICCSettingsPane(EDirection direction, const IConstMIDICCMessage& lastMessage,
                                         const IConstParams& params, IMIDICCSettings& settings,
                                         Core::TValue<bool>* useGlobal)
    : CParamTablePane(params, settings, useGlobal),
      m_direction(direction),
      m_lastMessage(lastMessage),
      m_settings(settings) {}

void CMIDICCSettingsPane::AddHeaders(Table& table) {
    SkipColumns(table, 1);
    // These ranges repeat in text what DescribeChannel sets, so the two must change together.
    AddHeader(table, "Channel", m_direction == EDirection::Input ? "(0-16)" : "(1-16)", m_regularFont);
    AddHeader(table, "CC", "(0-127)", m_regularFont);
    AddHeader(table, "Enable", "MIDI", m_boldFont);
    // Leaves room for the Learn button and two blank columns. Headers and rows both come to 11
    // cells, counting the name; a cell added to one must be added to the other or the titles
    // shift.
    SkipColumns(table, 3);
    for (const char* const title : {"Response", "Min", "Max"}) AddHeader(table, title);
}

void CMIDICCSettingsPane::AddMasters(Table& table) {
    IParam& channelMaster = MakeParam(DescribeChannel());
    IParam& responseMaster = MakeParam(DescribeResponse());
    m_shared.channelMasterLink = &MakeChangeLink(&channelMaster);
    m_shared.responseMasterLink = &MakeChangeLink(&responseMaster);
    // Must precede the rows, whose Learn buttons use the params and the link made here.
    PrepareLearning();

    SkipColumns(table, 1);
    AddNumberBox(table, channelMaster);
    SkipColumns(table, 1);
    m_shared.enableMasterLink = &AddEnableMaster(table);
    SkipColumns(table, 3);
    AddResponseList(table, responseMaster);
}

void CMIDICCSettingsPane::AddSetting(Table& table, int index, const IConstParamInfo& param) {
    constexpr int kDefaultNumber = 65;
    IMIDICCSetting& setting = *m_settings.GetAt(index);
    const auto bind = [&](const CParamInfo& info, auto getter, auto setter) -> IParam& {
        return AdoptParam(CreateWrapper(setting, info, getter, setter));
    };
    IParam& channel = bind(DescribeChannel(), &IMIDICCSetting::GetChannel, &IMIDICCSetting::SetChannel);
    IParam& number = bind(DescribeNumber(kDefaultNumber), &IMIDICCSetting::GetNumber, &IMIDICCSetting::SetNumber);
    IParam& response = bind(DescribeResponse(), &IMIDICCSetting::GetResponse, &IMIDICCSetting::SetResponse);
    IParam& min =
        bind(DescribeRangeEnd(param, "Min ", param.GetMin()), &IMIDICCSetting::GetMin, &IMIDICCSetting::SetMin);
    IParam& max =
        bind(DescribeRangeEnd(param, "Max ", param.GetMax()), &IMIDICCSetting::GetMax, &IMIDICCSetting::SetMax);
    m_shared.channelMasterLink->AddTarget(&channel);
    m_shared.responseMasterLink->AddTarget(&response);

    SkipColumns(table, 1);
    AddNumberBox(table, channel);
    AddNumberBox(table, number);
    AddEnableBox(table, setting, *m_shared.enableMasterLink);
    AddLearnButton(table, channel, number);
    SkipColumns(table, 2);
    AddResponseList(table, response);
    AddRangeEnd(table, min);
    AddRangeEnd(table, max);
}

void CMIDICCSettingsPane::PrepareLearning() {
    // Both wrappers report a change when the message raises its event, which is what makes the
    // learn links copy again.
    const DataModel::CTargetEvents events{.valueChanged = &m_lastMessage.GetEventProvider()};
    m_shared.messageChannel =
        &AdoptParam(CreateConstWrapper(m_lastMessage, DescribeChannel(), &IConstMIDICCMessage::GetChannel, events));
    m_shared.messageNumber =
        &AdoptParam(CreateConstWrapper(m_lastMessage, DescribeNumber(0), &IConstMIDICCMessage::GetNumber, events));

    // A link spares the source that caused its update, so this one releases all the other buttons.
    m_shared.learnExclusiveLink = &MakeChangeLink(nullptr);
    // The value sent is 0 whatever the sources hold. If row 1 is down and row 2 is pressed, row 2
    // is the source and stays down while row 1 gets 0.
    m_shared.learnExclusiveLink->SetMuxFunction([](std::span<const float>) { return 0.0f; });
}

void CMIDICCSettingsPane::AddLearnButton(Table& table, IParam& channel, IParam& number) {
    IParam& learn = MakeParam(DescribeSwitch());
    // Each switch is a source and a target, since a row may release the others and be released by
    // them.
    m_shared.learnExclusiveLink->AddSource(&learn);
    m_shared.learnExclusiveLink->AddTarget(&learn);
    // One switch drives both copy links, so channel and number start and stop being learnt
    // together.
    Link& rowLearnLink = MakeChangeLink(&learn);
    rowLearnLink.AddTarget(&MakeLearnLink(*m_shared.messageChannel, channel));
    rowLearnLink.AddTarget(&MakeLearnLink(*m_shared.messageNumber, number));

    auto& button = MakeControl<CGUISysParamCheckBox>(learn);
    button.SetPushLike(true);
    button.SetCaption("Learn");
    button.SetSize(kLearnButtonSize);
    AddEditor(table, button);
}

IParam& CMIDICCSettingsPane::MakeLearnLink(const DataModel::IConstParam& source, IParam& target) {
    auto& link = AdoptLink(std::make_unique<DataModel::Objects::CCaptureParamLink>(&source));
    link.SetTarget(&target);
    return BindEnabled(link);
}

void CMIDICCSettingsPane::AddNumberBox(Table& table, IParam& param) {
    auto& box = MakeControl<CGUISysParamTextEditBox>(param);
    box.GetHeld().GetConverter().SetText("{value}");
    box.SetSize(kNumberBoxSize);
    AddEditor(table, box);
}

void CMIDICCSettingsPane::AddResponseList(Table& table, IParam& response) {
    auto& list = MakeControl<CGUISysParamDropDownList>(response);
    list.SetFont(m_regularFont);
    list.SetSize(kResponseListSize);
    for (const char* const name : kResponseNames) list.AddItem(name);
    list.Invalidate();
    AddEditor(table, list);
}

void CMIDICCSettingsPane::AddRangeEnd(Table& table, IParam& end) {
    auto control = std::make_unique<CGUIParamTextControl>(end, true);
    // The unit may be null or empty; testing for both avoids a trailing space after the value.
    const bool hasUnit = !Core::IsNullOrEmpty(end.GetInfo().GetUnit());
    control->GetViewer().GetConverter().SetText(hasUnit ? "{text_value} {unit}" : "{text_value}");
    control->SetPixelRange(kRangeEndPixelRange);
    control->SetCursor(GUI::CCursor::Create(GUI::ECursorKind::SizeVertical).get());

    Graphics::CTextDrawer& text = control->GetLook().GetDrawer();
    text.SetFont(m_regularFont);
    text.SetTextFormat({.singleLine = true, .vAlign = Layout::EVAlign::Center, .hAlign = Layout::EHAlign::Right});
    text.SetAutoSize(false, true);
    // Read after the font is set, because the height is that of the text; the width stays at 70.
    control->SetSize({kRangeEndWidth, text.GetSize().height});

    // AddEditor is bypassed because this is a light widget, so the disabling it would do is done
    // here.
    DisableWhileGlobal(*control);
    table.AddCell(AdoptLightWidget(std::move(control)));
}

CParamInfo CMIDICCSettingsPane::DescribeChannel() const {
    // The lowest channel is also the default: an input starts at any channel, an output at the
    // first.
    const int lowest = m_direction == EDirection::Input ? kAnyMIDIChannel : kFirstMIDIChannel;
    return DescribeInteger(lowest, kLastMIDIChannel, lowest);
}

}  // namespace Quarn::Audio::Plugin
