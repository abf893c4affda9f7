#include "Quarn/DataModel/Info/ParamValueToText.h"

#include <algorithm>
#include <cmath>

#include "Quarn/Core/StringTokenizer.h"

namespace Quarn::DataModel::Objects {
namespace {

using Core::CCharString;

constexpr int kMaxNumberLength = 516;
constexpr std::size_t kMaxFieldDigits = 3;  // of a width or a precision

/// Drops up to `limit` leading characters that are among `characters`; true if there was any.
bool Skip(std::string_view& text, std::string_view characters, std::size_t limit = 1) {
    const std::size_t count = std::min({text.find_first_not_of(characters), text.size(), limit});
    text.remove_prefix(count);
    return count > 0;
}

/// Drops what follows the percent sign of a floating-point conversion; false if it is no such conversion.
bool SkipFloatConversion(std::string_view& text) {
    constexpr std::string_view kDigits = "0123456789";
    Skip(text, "+- #0", text.size());
    Skip(text, kDigits, kMaxFieldDigits);
    if (Skip(text, ".")) Skip(text, kDigits, kMaxFieldDigits);
    Skip(text, "l");
    return Skip(text, "fFeEgGaA");
}

bool IsSafeFormat(std::string_view format) {
    int conversions = 0;
    for (auto percent = format.find('%'); percent != format.npos; percent = format.find('%')) {
        format.remove_prefix(percent + 1);
        if (Skip(format, "%")) continue;
        if (!SkipFloatConversion(format) || ++conversions > 1) return false;
    }
    return true;
}

}  // namespace

CParamValueToText::CParamValueToText(const char* format, const char* text) : m_template(text) { SetFormat(format); }

CCharString CParamValueToText::GetText(float value) const {
    CCharString result;
    std::string_view rest = m_template.View();
    for (auto open = rest.find('{'); open != rest.npos; open = rest.find('{')) {
        result += CCharString(rest.substr(0, open));
        rest.remove_prefix(open);

        const auto close = rest.find('}');
        if (rest.starts_with("{{") || close == rest.npos) {
            result += "{";
            Skip(rest, "{", 2);
        } else {
            result += Expand(rest.substr(0, close + 1), value);
            rest.remove_prefix(close + 1);
        }
    }
    return result + CCharString(rest);
}

std::unique_ptr<IParamValueToText> CParamValueToText::Clone() const {
    return std::make_unique<CParamValueToText>(*this);
}

void CParamValueToText::SetText(const char* text) { Update(m_template, CCharString(text)); }

bool CParamValueToText::SetFormat(const char* format) {
    const CCharString candidate = format;
    if (!IsSafeFormat(candidate.View())) return false;
    Update(m_format, candidate);
    return true;
}

CCharString CParamValueToText::Expand(std::string_view placeholder, float value) const {
    return placeholder == "{value}" ? FormatValue(value) : CCharString(placeholder);
}

CCharString CParamValueToText::FormatValue(float value) const {
    CCharString text = Core::FormatText(GetFormat(), static_cast<double>(value));
    text.Truncate(kMaxNumberLength);
    return text;
}

void CEnumToText::SetNames(const char* names, int first) {
    m_names = std::make_shared<const std::vector<CCharString>>(Core::SplitText(names));
    m_first = first;
}

CCharString CEnumToText::GetText(float value) const {
    // Rounding toward zero lets a value slightly below 0 show the first name, but would shift every negative name.
    const double shifted = value + 0.5;
    const double index = (m_first < 0 ? std::floor(shifted) : std::trunc(shifted)) - m_first;
    const bool isNamed = index >= 0 && index < static_cast<double>(m_names->size());
    return isNamed ? (*m_names)[static_cast<std::size_t>(index)] : "Out Of Bounds";
}

std::unique_ptr<IParamValueToText> CEnumToText::Clone() const { return std::make_unique<CEnumToText>(*this); }

}  // namespace Quarn::DataModel::Objects
