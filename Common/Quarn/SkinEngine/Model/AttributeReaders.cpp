// The groups of attributes that many elements share.

#include <algorithm>
#include <string_view>

#include "Quarn/Core/Text.h"
#include "Quarn/DataModel/CaptureValueWrapper.h"
#include "Quarn/DataModel/Derived/EnumValueBuilderString.h"
#include "Quarn/Math/ResponseCurves.h"
#include "Quarn/SkinEngine/Model/PropertyInfo.h"
#include "Quarn/SkinEngine/Model/SkinModelFactory.h"
#include "Quarn/SkinEngine/Parser/AttributeValues.h"
#include "Quarn/SkinEngine/Parser/LoadWeights.h"
#include "Quarn/SkinEngine/Parser/SkinParser.h"

namespace Quarn::SkinEngine {

using namespace DataModel;
using namespace DataModel::Objects;
using Core::CCharString;

namespace {

// In milliseconds, so the exposed property ranges up to 1000 seconds.
constexpr int kLongestRefreshTime = 1000000;
// What may follow the `%` of a printf-style number format: precision, flags, blank or width. The
// terminator of an empty text is not in the set, so an empty format is refused too.
constexpr std::string_view kValueFormatStarts = ".+- 0123456789";

// Linear has no entry, because it is what ParseResponseCurve gives for a name that it does not
// find here.
constexpr std::pair<const char*, Math::EParamValueCurve> kResponseCurves[] = {
    {"exp", Math::kResponseExp},       {"log", Math::kResponseLog},
    {"exp1", Math::kResponseExp1},     {"log1", Math::kResponseLog1},
    {"exp2", Math::kResponseExp2},     {"log2", Math::kResponseLog2},
    {"exp3", Math::kResponseExp3},     {"log3", Math::kResponseLog3},
    {"square", Math::kResponseSquare}, {"square_root", Math::kResponseSquareRoot},
};

// An enumeration is stored as an integer, so the type alone no longer tells the two apart, and
// ReadParamInfo has to look at the text again. Any other text gives Float.
EParamType ParseParamType(const CCharString& name) {
    if (name == "boolean") return EParamType::Boolean;
    return name == "integer" || name == "enumeration" ? EParamType::Integer : EParamType::Float;
}

// The prefix lets one element describe several axes: `x_` and `min` read `x_min`, and an empty
// prefix reads plain `min`.
const char* GetPrefixed(const CSkinModelFactory::Attributes& attributes, const CCharString& prefix, const char* name) {
    return attributes.GetValue((prefix + name).GetString());
}

}  // namespace

int ParseResponseCurve(const char* name) {
    for (const auto& [knownName, curve] : kResponseCurves) {
        if (Core::AreEqualTexts(name, knownName)) return curve;
    }
    return Math::kResponseLinear;
}

// Only the value `false` disables the target; any other text enables it. The prefix selects the
// attribute, so `x_` reads `x_enabled`.
bool CSkinModelFactory::ReadEnabledAttribute(Core::IEnable& target, const Attributes& attributes, const char* prefix) {
    const CCharString attribute = CCharString(prefix) + "enabled";
    target.Enable(!IsAttributeEqual(attributes, attribute.GetString(), "false"));
    return ExposeProperty(GetPropertyName(attributes, attribute), [&](const char* name) {
        // The description takes the current state of the target, so the attribute has to be
        // applied before the property is made.
        return CreateWrapper(target, DescribeSwitch(name, "disabled;enabled", target.IsEnabled()),
                             &Core::IConstEnable::IsEnabled, &Core::IEnable::Enable,
                             {.valueChanged = &target.GetEnableChangedEvent()});
    });
}

bool CSkinModelFactory::ReadReverseAttribute(const Attributes& attributes, IReverse& target, const char* prefix) {
    const CCharString attribute = CCharString(prefix) + "reverse";
    // The opposite default to that of `enabled`: only the value `true` reverses the target.
    target.SetReverse(IsAttributeEqual(attributes, attribute.GetString(), "true"));
    return ExposeProperty(GetPropertyName(attributes, attribute), [&](const char* name) {
        return CreateWrapper(target, DescribeSwitch(name, "normal;reverse", target.IsReverse()), &IReverse::IsReverse,
                             &IReverse::SetReverse, {.valueChanged = &target.GetReverseEventProvider()});
    });
}

bool CSkinModelFactory::ReadRefreshTime(const Attributes& attributes, Core::IRefreshTime& target) {
    constexpr const char* kAttribute = "refresh_time_ms";
    // Read before the attribute overwrites it, as it serves twice: as the fallback for a missing
    // attribute and as the default in the description. If the target starts at 20 and the skin
    // says 40, the target runs at 40 and the property's default is 20.
    const int ownTime = target.GetRefreshTime();
    target.SetRefreshTime(GetIntAttribute(attributes, kAttribute, ownTime));
    return ExposeProperty(GetPropertyName(attributes, kAttribute), [&](const char* name) {
        return CreateWrapper(target, DescribeInteger(name, 0, kLongestRefreshTime, ownTime, "ms"),
                             &Core::IRefreshTime::GetRefreshTime, &Core::IRefreshTime::SetRefreshTime);
    });
}

bool CSkinModelFactory::ReadValueFormat(const Attributes& attributes, CParamValueToText& converter) {
    if (const char* format = attributes.GetValue("value_format")) {
        const bool startsWell = kValueFormatStarts.find(*format) != std::string_view::npos;
        // A format of `.2` becomes `%.2f`. The first character is checked before SetFormat sees
        // the text, and a refusal by either only logs a warning, so the element still loads.
        if (!startsWell || !converter.SetFormat(("%" + CCharString(format) + "f").GetString())) {
            m_log.Warning(CCharString(m_parser.GetCurrentElementName()) + ", '" + format +
                          "' : Invalid value format. Using default.");
        }
    }
    if (const char* content = attributes.GetValue("content")) converter.SetText(content);
    converter.SetValueSuffix(IsAttributeEqual(attributes, "value_suffix", "true"));
    converter.SetSignificantDigits(
        GetIntAttribute(attributes, "significant_digits", CParamValueToText::kNoSignificantDigits));
    return true;
}

// The order matters: the type comes first because it may preset the range, and an enumeration
// comes last because it computes the maximum from the minimum read here. A missing number keeps
// what `info` already holds.
bool CSkinModelFactory::ReadParamInfo(IParamInfo& info, const Attributes& attributes, const char* prefix) {
    const auto get = [&](const char* name) { return GetPrefixed(attributes, prefix, name); };

    info.SetType(ParseParamType(get("type")));
    if (info.GetType() == EParamType::Boolean) {
        // Set before the attributes are read, so a boolean without a range gets 0 to 1, while an
        // explicit `min` or `max` still wins.
        info.SetMin(0);
        info.SetMax(1);
    }
    info.SetMax(ParseFloat(get("max"), info.GetMax()));
    info.SetMin(ParseFloat(get("min"), info.GetMin()));
    info.SetDefault(ParseFloat(get("default"), info.GetDefault()));
    info.SetUnit(get("unit"));
    ReadObjectInfo(attributes, info, prefix);
    return !Core::AreEqualTexts(get("type"), "enumeration") || ReadEnumeration(info, attributes, prefix);
}

void CSkinModelFactory::ReadObjectInfo(const Attributes& attributes, IObjectInfo& info, const char* prefix) {
    info.SetName(GetPrefixed(attributes, prefix, "name"));
    info.SetComment(GetPrefixed(attributes, prefix, "comment"));
}

// Without `enum_values` the range stays as it was read, and that counts as success. False means
// that the load's budget refused the names or that the model did not take the list.
bool CSkinModelFactory::ReadEnumeration(IParamInfo& info, const Attributes& attributes, const CCharString& prefix) {
    const char* names = GetPrefixed(attributes, prefix, "enum_values");
    if (!names) return true;

    const std::string_view text(names);
    const auto separators = static_cast<std::size_t>(std::ranges::count(text, ';'));
    // Entities let a few bytes of a skin spell many names, so the names pay for what they hold, not for their spelling.
    const std::size_t count = text.empty() ? 0 : separators + 1;
    // For `off;low;high` there are 2 separators, so 3 names and 12 - 2 = 10 bytes are charged.
    // Empty names count as well: `;;` is charged as 3 names of no bytes.
    const std::uint64_t held = count * LoadWeights::kListName + (text.size() - separators) * LoadWeights::kListNameByte;
    // Charged before the list is built, so a refusal leaves the range untouched and adds nothing
    // to the model.
    if (!m_parser.SpendOnLoad(held, "holding the names of lists")) return false;

    const auto steps = static_cast<float>(separators);
    // A mismatch is reported only if the skin gave a maximum itself, and the names win either way:
    // with three names, a minimum of 0 and a maximum of 5, it warns and the maximum becomes 2.
    if (GetPrefixed(attributes, prefix, "max") && info.GetMax() - info.GetMin() != steps) {
        m_log.Warning("the number of values in the enumeration list is different from specified min/max range");
    }
    info.SetMax(info.GetMin() + steps);

    auto builder = std::make_unique<CParamTextEnumValueBuilderString>(info);
    builder->SetValue(names);
    builder->EditInfo().SetName("Enum Values");
    // The prefix keeps the lists of two axes apart: the id `pad` gives `padx_.enum_values` and
    // `pady_.enum_values`, or `pad.enum_values` without a prefix.
    const CCharString name = attributes.GetValue("id") + prefix + ".enum_values";
    return m_model.AddObject(name.GetString(), std::move(builder));
}

bool CSkinModelFactory::ReadDescriptor(CParamInfo& info, const Attributes& attributes) {
    return ReadParamInfo(info, attributes);
}

bool CSkinModelFactory::ReadDescriptor(CCurveInfo& info, const Attributes& attributes) {
    const bool hasX = ReadParamInfo(info.EditXInfo(), attributes, "x_");
    // The call stands to the left of `&&`, so the y axis is read even when the x axis failed.
    return ReadParamInfo(info.EditYInfo(), attributes, "y_") && hasX;
}

bool CSkinModelFactory::ReadDescriptor(CSurfaceInfo& info, const Attributes& attributes) {
    const bool hasX = ReadParamInfo(info.EditXInfo(), attributes, "x_");
    const bool hasY = ReadParamInfo(info.EditYInfo(), attributes, "y_");
    // As with a curve, each axis is read whatever the others returned, and the results are
    // combined only at the end.
    return ReadParamInfo(info.EditZInfo(), attributes, "z_") && hasX && hasY;
}

}  // namespace Quarn::SkinEngine
