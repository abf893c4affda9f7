// The elements that the skin parser handles itself.

#include "Quarn/Core/NumberText.h"
#include "Quarn/Core/Numeric.h"
#include "Quarn/Core/StringTokenizer.h"
#include "Quarn/Core/Text.h"
#include "Quarn/Serialization/StoredNumbers.h"
#include "Quarn/SkinEngine/Formula/FormulaBuilder.h"
#include "Quarn/SkinEngine/Parser/AttributeValues.h"
#include "Quarn/SkinEngine/Parser/SkinParser.h"

namespace Quarn::SkinEngine {

using Containers::CNamedAttributes;
using Core::CCharString;

namespace {

// REPEAT's open records the body under this id and its close takes it out by the same id. The body
// lives in a parser of its own, apart from the templates that TEMPLATE elements define.
constexpr const char* kRepeatBodyId = "RepeatTemplate";

CCharString DescribeInvalidFormula(const CCharString& place, const char* formula) {
    return place + ":'" + formula + "' is an invalid formula.";
}

}  // namespace

void CSkinParser::RegisterPreprocessorElements() {
    static constexpr struct {
        const char* tag;
        bool (CSkinParser::*open)(const Attributes&);
        bool (CSkinParser::*close)();
    } kElements[] = {
        {"INCLUDE", &CSkinParser::OnIncludeOpen, nullptr},
        {"INCLUDE_ONCE", &CSkinParser::OnIncludeOnceOpen, nullptr},
        {"DEFINE", &CSkinParser::OnDefineOpen, &CSkinParser::OnDefineClose},
        {"UNDEFINE", &CSkinParser::OnUndefineOpen, &CSkinParser::OnUndefineClose},
        {"TEMPLATE", &CSkinParser::OnTemplateOpen, &CSkinParser::OnTemplateClose},
        {"VARIABLE", &CSkinParser::OnVariableOpen, nullptr},
        {"LOCAL_VARIABLE", &CSkinParser::OnLocalVariableOpen, nullptr},
        {"REPEAT", &CSkinParser::OnRepeatOpen, &CSkinParser::OnRepeatClose},
        {"SCRIPT", &CSkinParser::OnScriptOpen, nullptr},
    };
    for (const auto& [tag, open, close] : kElements) {
        // Each command holds a plain pointer to this parser, which owns the handlers and cannot be
        // copied.
        SetOpenElementHandler(
            tag, std::make_unique<Core::TArgReturnCommand<CSkinParser, bool, const Attributes&>>(this, open));
        if (close) SetCloseElementHandler(tag, std::make_unique<Core::TReturnCommand<CSkinParser, bool>>(this, close));
    }
}

bool CSkinParser::OnIncludeOpen(const Attributes& attributes) {
    return ParseXMLFile(GetFileAttribute(attributes, "file").value_or(""), /*isIncluded=*/true);
}

// The path is noted before the file is read, so a file that includes itself this way is skipped
// the second time, and one that failed is not tried again. A skip counts as success. A plain
// INCLUDE notes nothing here.
bool CSkinParser::OnIncludeOnceOpen(const Attributes& attributes) {
    const bool isNew = m_includedOnce.insert(GetFileAttribute(attributes, "file").value_or("")).second;
    return !isNew || OnIncludeOpen(attributes);
}

bool CSkinParser::OnDefineOpen(const Attributes&) {
    m_definitionMode = EDefinitionMode::Define;
    return true;
}

bool CSkinParser::OnUndefineOpen(const Attributes&) {
    m_definitionMode = EDefinitionMode::Undefine;
    return true;
}

// One value holds the mode, not a stack, so this ends whichever of the two is on.
bool CSkinParser::OnDefineClose() {
    m_definitionMode = EDefinitionMode::None;
    return true;
}

bool CSkinParser::OnTemplateOpen(const Attributes& attributes) { return m_templateParser.BeginTemplate(attributes); }

bool CSkinParser::OnTemplateClose() {
    m_templateParser.EndTemplate();
    return true;
}

bool CSkinParser::OnVariableOpen(const Attributes& attributes) {
    const char* id = attributes.GetValue("id");
    if (Core::IsNullOrEmpty(id)) return m_log.Error("mandatory id for VARIABLE attribute empty or missing");
    // The earlier value is replaced either way; override="true" only silences the warning.
    if (m_variables.GetValue(id) && !IsAttributeEqual(attributes, "override", "true")) {
        m_log.Warning(CCharString(id) + " variable already in use. New definition will overwrite previous one.");
    }

    // A formula takes precedence, and a `value` beside it is ignored. When the formula fails, the
    // variable keeps what it had.
    if (const char* formula = attributes.GetValue("formula")) {
        const std::optional<float> constant = EvaluateConstant(formula);
        // With the budget spent, the formula itself may be fine, so the element fails without
        // calling it invalid.
        if (!constant) return !(m_budget && m_budget->IsSpent()) && m_log.Error(DescribeInvalidFormula(id, formula));
        SetVariable(id, Serialization::FormatStoredNumber(*constant).c_str());
    } else {
        SetVariable(id, attributes.GetValue("value"));
    }
    return true;
}

bool CSkinParser::OnLocalVariableOpen(const Attributes& attributes) {
    // A local that meets an existing variable overwrites it for good.
    const char* id = attributes.GetValue("id");
    // This must come before the variable is set, or the id would always look taken. One less than
    // the current depth ties the local to the level around this element, so that it outlives the
    // element's own close.
    if (!Core::IsNullOrEmpty(id) && !m_variables.GetValue(id)) m_locals.push_back({m_depth - 1, id});
    return OnVariableOpen(attributes);
}

bool CSkinParser::OnRepeatOpen(const Attributes& attributes) {
    bool ok = ReadIntOrFormula(attributes, "count", m_repeat.count);
    // `&=` does not short-circuit, so `start` is read, and its error logged, even when `count` has
    // failed.
    ok &= ReadIntOrFormula(attributes, "start", m_repeat.start);
    const char* indexList = attributes.GetValue("index_list");
    if (indexList && attributes.GetValue("count"))
        m_log.Warning("REPEAT: index_list attribute overrides count attribute");
    const char* indexName = attributes.GetValue("index_name");
    m_repeat.indexList = indexList;
    m_repeat.indexName = indexName ? indexName : "index";
    // Recording begins even after a bad number, so the body is not handled as ordinary content. A
    // bad count has become 0 and repeats nothing.
    m_repeatParser.BeginTemplate(CNamedAttributes{{"id", kRepeatBodyId}});
    return ok;
}

bool CSkinParser::OnRepeatClose() {
    // Both are taken out first, because a REPEAT inside the body records while this one replays.
    m_repeatParser.EndTemplate();
    const std::unique_ptr<IParsedTemplate> body = m_repeatParser.GetTemplates().Take(kRepeatBodyId);
    const SRepeat repeat = std::exchange(m_repeat, {});
    if (!body) return true;

    const std::vector<CCharString> listed = Core::SplitText(repeat.indexList);
    // A list with entries decides the number of passes: three entries with count="5" give three.
    // An empty list falls back to `count`, and a negative count gives no pass.
    const int count = listed.empty() ? repeat.count : static_cast<int>(listed.size());
    bool ok = true;
    for (int i = 0; ok && i < count; ++i) {
        // The sum is made in 64 bits because it can exceed an int: start 2147483647 with count 2
        // ends at 2147483648.
        const CCharString index =
            listed.empty() ? Core::FormatText("%lld", static_cast<long long>(repeat.start) + i) : listed[i];
        // Each pass gets a level of its own, so local variables of one do not reach the next.
        // `LeaveLevel` runs after a failed replay too, which keeps the depth balanced.
        ++m_depth;
        ok = Replay(*body, CNamedAttributes{{repeat.indexName, index}});
        LeaveLevel();
    }
    return ok;
}

// An absent attribute reads as 0 and succeeds; a formula that yields no constant leaves 0 and
// fails.
bool CSkinParser::ReadIntOrFormula(const Attributes& attributes, const char* name, int& value) {
    value = 0;
    const char* text = attributes.GetValue(name);
    // The number must take up the whole text: "12" is done here, while "12+3" parses only two of
    // its four characters and goes on as a formula, giving 15.
    if (!text || (*text && Core::ParseInt(text, value) == Core::GetTextLength(text))) return true;

    const std::optional<float> constant = EvaluateConstant(text);
    value = constant ? Core::SaturateToInt(*constant) : 0;
    return constant || (!(m_budget && m_budget->IsSpent()) &&
                        m_log.Error(DescribeInvalidFormula(Core::FormatText("Line %d", GetCurrentLine()), text)));
}

// A script is never run: with a `src` the element only warns and succeeds, so the skin goes on
// loading.
bool CSkinParser::OnScriptOpen(const Attributes& attributes) {
    if (!attributes.GetValue("src")) return m_log.Error("SCRIPT: missing mandatory src attribute.");
    m_log.Warning("SCRIPT: current engine does not supports scripts.");
    return true;
}

}  // namespace Quarn::SkinEngine
