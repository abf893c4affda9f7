#include "Quarn/Layout/GroupLayoutCell.h"
#include "Quarn/Layout/TableLayoutCell.h"
#include "Quarn/SkinEngine/UI/CellAttributes.h"
#include "Quarn/SkinEngine/UI/SkinUIElementsHandler.h"

namespace Quarn::SkinEngine {

using namespace Layout;

namespace {

constexpr const char* kHAlignNames = "left;center;right";
constexpr const char* kVAlignNames = "top;center;bottom";
constexpr const char* kWholeNumberFormat = "%.0f";

/// A margin or spacing, whose range the element may give.
SProperty DescribeDistance(const CElementAttributes& attributes, const Core::CCharString& name, const char* label) {
    return {.type = SProperty::EType::Integer,
            .min = static_cast<float>(attributes.GetInt("min_" + name, -100)),
            .max = static_cast<float>(attributes.GetInt("max_" + name, 100)),
            .format = kWholeNumberFormat,
            .label = label};
}

/// Unlike a widget's, this size may be negative. A width of "50%" counts here too, as 50 pixels.
void ReadGroupSize(IGroupLayoutCell& group, const CElementAttributes& attributes) {
    SSizeRequest request = attributes.GetSizeRequest();
    request.size = attributes.GetSize({});
    SetCellSize(group, request);
}

template <ELayoutType Type>
bool OpenGroup(CSkinUIElementsHandler& handler, const CElementAttributes& attributes) {
    return handler.AddGroupCell(attributes, Type);
}

bool OpenCell(CSkinUIElementsHandler& handler, const CElementAttributes& attributes) {
    return handler.AddGroupCell(attributes, ReadLayoutType(attributes));
}

const CSkinTags kTags{
    {"COLUMN", OpenGroup<ELayoutType::Vertical>},
    {"ROW", OpenGroup<ELayoutType::Horizontal>},
    {"LAYER_STACK", OpenGroup<ELayoutType::Stack>},
    {"CELL", OpenCell},
    {"TABLE", [](auto& handler, const auto& attributes) { return handler.OpenTable(attributes); }},
    {"TABLE_ROW", [](auto& handler, const auto& attributes) { return handler.OpenTableRow(attributes); }},
};

}  // namespace

bool CSkinUIElementsHandler::AddGroupCell(const Attributes& attributes, ELayoutType type) {
    if (!SpendOnGroupCell()) return false;
    const C2DSize margin = ReadPerAxis(attributes, "margin");
    auto& cell = CreateCell<CGroupLayoutCell>(0, 0, margin.width, margin.height, attributes.GetInt("spacing", 0), type);
    const bool ok = ReadGroupAttributes(cell, attributes);
    ReadGroupSize(cell, attributes);
    return ReadCellPlacement(cell, attributes) && ok;
}

bool CSkinUIElementsHandler::OpenTable(const Attributes& attributes) {
    if (!SpendOnGroupCell()) return false;
    const C2DSize margin = ReadPerAxis(attributes, "margin");
    const C2DSize spacing = ReadPerAxis(attributes, "spacing");
    auto& table = CreateCell<CTableLayoutCell>(margin.width, margin.height, spacing.width, spacing.height);
    GetScope().table = &table;
    ReadGroupAlignment(table, attributes);
    ReadGroupSize(table, attributes);
    return ReadCellPlacement(table, attributes);
}

bool CSkinUIElementsHandler::OpenTableRow(const Attributes& attributes) {
    CTableLayoutCell* const table = GetScope().table;
    if (!table) return m_log.Error("Cannot TABLE_ROW element outside a TABLE element.");

    const std::optional<float> ratio = attributes.FindRatio("height");
    table->AppendRow(ratio.value_or(-1), ratio ? -1 : attributes.GetInt("height", -1));
    if (table == m_startState.scope.table) m_skinUI.AddTableRow(*table->GetCurrentRow());
    return true;
}

bool CSkinUIElementsHandler::ReadCellPlacement(IGroupLayoutCell& cell, const Attributes& attributes) {
    IGroupLayoutCell* const parent = std::exchange(GetScope().group, &cell);
    ++GetScope().depth;
    ILayoutOptions* const options = parent ? parent->AddCell(Core::TOwnership<ILayoutCell>(cell)) : nullptr;
    return !options || ReadPlacementAttributes(*options, attributes);
}

bool CSkinUIElementsHandler::ReadPlacementAttributes(ILayoutOptions& options, const Attributes& attributes) {
    options.SetHAlign(attributes.GetHAlign("h_align"));
    options.SetVAlign(attributes.GetVAlign("v_align"));
    if (attributes.Has("h_position")) options.SetHPosition(attributes.GetInt("h_position", 0));
    if (attributes.Has("v_position")) options.SetVPosition(attributes.GetInt("v_position", 0));
    if (const auto ratio = attributes.FindRatio("width")) options.SetWidthRatio(*ratio);
    if (const auto ratio = attributes.FindRatio("height")) options.SetHeightRatio(*ratio);
    options.SetFlex(attributes.GetFloat("flex", 0));

    return ExposeProperty(attributes, "h_align", SProperty::Choice(0, 2, kHAlignNames, "H Align"), options,
                          &ILayoutOptions::GetHAlign, &ILayoutOptions::SetHAlign) &&
           ExposeProperty(attributes, "v_align", SProperty::Choice(0, 2, kVAlignNames, "V Align"), options,
                          &ILayoutOptions::GetVAlign, &ILayoutOptions::SetVAlign) &&
           ExposeProperty(attributes, "flex", {.max = 100, .format = kWholeNumberFormat, .label = "Flex"}, options,
                          &ILayoutOptions::GetFlex, &ILayoutOptions::SetFlex);
}

bool CSkinUIElementsHandler::ReadGroupAttributes(CGroupLayoutCell& cell, const Attributes& attributes) {
    return ReadGroupAlignment(cell, attributes) &&
           ExposeProperty(attributes, "layout_type", SProperty::Choice(0, 2, "horizontal;vertical;stack", "Layout"),
                          cell, &CGroupLayoutCell::GetLayoutType, &CGroupLayoutCell::SetLayoutType) &&
           ExposeProperty(attributes, "spacing", DescribeDistance(attributes, "spacing", "Spacing"), cell,
                          &CGroupLayoutCell::GetSpacing, &CGroupLayoutCell::SetSpacing);
}

bool CSkinUIElementsHandler::ReadGroupAlignment(IGroupLayoutCell& group, const Attributes& attributes) {
    group.SetInternalAlign(attributes.GetHAlign("internal_h_align"), attributes.GetVAlign("internal_v_align"));
    group.SetDisplay(attributes.GetFlag("display", true));

    return ExposeProperty(attributes, "h_margin", DescribeDistance(attributes, "h_margin", "H Margin"), group,
                          &IGroupLayoutCell::GetHMargin, &IGroupLayoutCell::SetHMargin) &&
           ExposeProperty(attributes, "v_margin", DescribeDistance(attributes, "v_margin", "V Margin"), group,
                          &IGroupLayoutCell::GetVMargin, &IGroupLayoutCell::SetVMargin) &&
           ExposeProperty(attributes, "internal_h_align", SProperty::Choice(0, 2, kHAlignNames, "Internal H-Align"),
                          group, &IGroupLayoutCell::GetInternalHAlign, &IGroupLayoutCell::SetInternalHAlign) &&
           ExposeProperty(attributes, "internal_v_align", SProperty::Choice(0, 2, kVAlignNames, "Internal V-Align"),
                          group, &IGroupLayoutCell::GetInternalVAlign, &IGroupLayoutCell::SetInternalVAlign) &&
           ExposeProperty(attributes, "display", SProperty::Switch("false;true", "Display"), group,
                          &ILayoutCell::GetDisplay, &ILayoutCell::SetDisplay);
}

}  // namespace Quarn::SkinEngine
