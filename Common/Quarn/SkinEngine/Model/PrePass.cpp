// The model factory's pre-pass: which names each element refers to.

#include "Quarn/Core/StringTokenizer.h"
#include "Quarn/SkinEngine/Formula/ParametrizedFormulaBuilder.h"
#include "Quarn/SkinEngine/Model/ElementErrors.h"
#include "Quarn/SkinEngine/Model/FormulaParameters.h"
#include "Quarn/SkinEngine/Model/OpenUrlCommand.h"
#include "Quarn/SkinEngine/Model/SkinCollection.h"
#include "Quarn/SkinEngine/Model/SkinModelFactory.h"
#include "Quarn/SkinEngine/Parser/AttributeValues.h"
#include "Quarn/SkinEngine/Parser/SkinParser.h"

namespace Quarn::SkinEngine {

using Core::CCharString;

namespace {

using Attributes = CSkinModelFactory::Attributes;

void ExposeAttribute(ISkinModelExposure& exposure, const Attributes& attributes, const char* name) {
    if (const char* id = attributes.GetValue(name)) exposure.Expose(id);
}

void ExposeList(ISkinModelExposure& exposure, const CCharString& ids) {
    for (const CCharString& id : Core::SplitText(ids)) exposure.Expose(id.GetString());
}

bool ExposeConstantInputs(ISkinModelExposure& exposure, const char* formula) {
    return ExposeFormulaParameters(exposure, BuildParametrizedConstant(formula).get());
}

// A variable that goes by another name is taken for a parameter here, which only requests a name too many.
bool ExposeCurveInputs(ISkinModelExposure& exposure, const char* formula) {
    return ExposeFormulaParameters(exposure, BuildParametrizedFunction(formula, "x").get());
}

bool ExposeSurfaceInputs(ISkinModelExposure& exposure, const char* formula) {
    return ExposeFormulaParameters(exposure, BuildParametrizedBinaryFunction("x", formula, "y").get());
}

/// An element that creates an object, and where it names the objects that this one reads.
struct SObjectElement {
    const char* tag;
    const char* inputAttributes[3] = {};
    bool (*exposeFormulaInputs)(ISkinModelExposure&, const char* formula) = nullptr;
    const char* formulaError = nullptr;
    std::uint64_t formulaCost = CLoadBudget::kFormulaCost;
};

constexpr SObjectElement kObjectElements[] = {
    {"PARAM"},
    {"CURVE"},
    {"STRING"},
    {"PARAM_ANIMATOR", {"param_id"}},
    {"CURVE_FROM_PARAM_OVER_TIME", {"param_id"}},
    {"CURVE_VALUE_PARAM", {"curve_id", "x_param_id"}},
    {"SURFACE_FROM_CURVE_OVER_TIME", {"curve_id"}},
    {"SURFACE_VALUE_PARAM", {"surface_id", "x_param_id", "y_param_id"}},
    {"FORMULA_PARAM", {}, ExposeConstantInputs, kInvalidParamFormula},
    {"FORMULA_CURVE", {}, ExposeCurveInputs, kInvalidCurveFormula, CLoadBudget::kFunctionFormulaCost},
    {"FORMULA_SURFACE", {}, ExposeSurfaceInputs, kInvalidSurfaceFormula, CLoadBudget::kFunctionFormulaCost},
};

}  // namespace

void CSkinModelFactory::RegisterModelPreParseHandlers() {
    RegisterLinkPreParseHandlers();
    RegisterObjectPreParseHandlers();

    for (const char* tag : {"PERSISTENT_PARAMS", "PERSISTENT_OBJECTS", "EXPOSED_OBJECTS"}) {
        m_parser.SetOpenElementHandler(tag, [this](const Attributes& attributes) {
            ExposeList(GetExposure(), attributes.GetValue("object_ids"));
            ExposeList(GetExposure(), attributes.GetValue("param_ids"));
            return true;
        });
    }
    for (const char* tag : {"COLLECTION", "FOREACH"}) {
        m_parser.SetOpenElementHandler(tag, [this](const Attributes& attributes) {
            m_parser.StartRecording(&attributes);
            return true;
        });
    }
    m_parser.SetCloseElementHandler("COLLECTION", [this] { return PreParseCollectionClose(false); });
    m_parser.SetCloseElementHandler("FOREACH", [this] { return PreParseCollectionClose(true); });
}

void CSkinModelFactory::RegisterLinkPreParseHandlers() {
    const auto exposeEnds = [this](auto readEnds, auto expose) {
        return [this, readEnds, expose](const Attributes& attributes) {
            if (CCharString first, second; (this->*readEnds)(attributes, first, second)) {
                expose(GetExposure(), first);
                expose(GetExposure(), second);
            }
            return true;
        };
    };
    const auto exposeOne = [](ISkinModelExposure& exposure, const CCharString& id) { exposure.Expose(id.GetString()); };

    for (const char* tag : {"PARAM_LINK", "PARAM_TO_STRING_LINK", "CURVE_LINK", "STRING_LINK", "PARAM_ANIMATED_LINK"}) {
        m_parser.SetOpenElementHandler(tag, exposeEnds(&CSkinModelFactory::ReadLinkEnds, exposeOne));
    }
    for (const char* tag : {"PARAM_MULTI_LINK", "CURVE_MULTI_LINK", "STRING_MULTI_LINK"}) {
        m_parser.SetOpenElementHandler(tag, exposeEnds(&CSkinModelFactory::ReadLinkEnds, ExposeList));
    }
    m_parser.SetOpenElementHandler("PARAM_CONNECTION", exposeEnds(&CSkinModelFactory::ReadConnectionIds, exposeOne));
}

void CSkinModelFactory::RegisterObjectPreParseHandlers() {
    for (const SObjectElement& element : kObjectElements) {
        m_parser.SetOpenElementHandler(element.tag, [this, &element](const Attributes& attributes) {
            for (const char* input : element.inputAttributes) ExposeAttribute(GetExposure(), attributes, input);
            if (IsAttributeEqual(attributes, "persistent", "true") || IsAttributeEqual(attributes, "exposed", "true")) {
                ExposeAttribute(GetExposure(), attributes, "id");
            }
            if (!element.exposeFormulaInputs || Core::IsNullOrEmpty(attributes.GetValue("id"))) return true;
            if (!m_parser.SpendOnFormula(attributes.GetValue("formula"), element.formulaCost)) return false;
            return element.exposeFormulaInputs(GetExposure(), attributes.GetValue("formula")) ||
                   m_log.Error(element.formulaError);
        });
    }

    m_parser.SetOpenElementHandler("FUNCTION_INVOKE_ACTION", [this](const Attributes& attributes) {
        const char* url = attributes.GetValue("arg_url");
        if (IsAttributeEqual(attributes, "function", kOpenUrlFunction) && !IsQuotedLiteral(url)) {
            GetExposure().Expose(url);
        }
        return true;
    });
}

// The content is read once, with patterns that match the names of all future items.
bool CSkinModelFactory::PreParseCollectionClose(bool hasSources) {
    Containers::CNamedAttributes element;
    const std::unique_ptr<IParsedTemplate> content = m_parser.StopRecording(&element);
    if (!content) return true;

    const char* givenItemName = element.GetValue("item_name");
    const char* itemName = givenItemName ? givenItemName : CSkinCollectionBase::kDefaultItemName;
    Containers::CNamedAttributes variables{{itemName, CCharString(element.GetValue("id")) + "[*]"}};
    if (hasSources) {
        for (const CCharString& source : Core::SplitText(element.GetValue("collection_id"))) {
            variables.SetValue((source + "_" + itemName).GetString(), (source + "[*]").GetString());
        }
    }
    return m_parser.Replay(*content, variables);
}

}  // namespace Quarn::SkinEngine
