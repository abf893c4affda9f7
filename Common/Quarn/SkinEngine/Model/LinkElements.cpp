// The elements that make one model object follow another.

#include "Quarn/Core/StringTokenizer.h"
#include "Quarn/DataModel/CaptureValueWrapper.h"
#include "Quarn/DataModel/Links/MultipleLinks.h"
#include "Quarn/DataModel/Links/ParamConnection.h"
#include "Quarn/DataModel/Links/SingleLinks.h"
#include "Quarn/DataModel/Links/TimeLink.h"
#include "Quarn/Math/FunctionsLibrary.h"
#include "Quarn/SkinEngine/Formula/FormulaBuilder.h"
#include "Quarn/SkinEngine/Model/PropertyInfo.h"
#include "Quarn/SkinEngine/Model/SkinModelFactory.h"
#include "Quarn/SkinEngine/Parser/AttributeValues.h"
#include "Quarn/SkinEngine/Parser/SkinParser.h"

namespace Quarn::SkinEngine {

using namespace DataModel;
using namespace DataModel::Objects;
using Core::CCharString;

namespace {

using Attributes = CSkinModelFactory::Attributes;

// The model takes ownership through `AddLink`, and `owned` is null afterwards. The returned
// reference stays valid because moving the pointer does not move the link itself.
template <class Link, class... Arguments>
Link& CreateLink(ISkinModel& model, Arguments&... arguments) {
    auto owned = std::make_unique<Link>(arguments...);
    Link& link = *owned;
    model.AddLink(std::move(owned));
    return link;
}

bool IsTriggeredOnModify(const Attributes& attributes) {
    return IsAttributeEqual(attributes, "trigger_condition", "modify");
}

bool IsNormalized(const Attributes& attributes) { return IsAttributeEqual(attributes, "normalized", "true"); }

/// The mean for an absent or unknown name.
MuxFunction ParseMuxFunction(const Attributes& attributes) {
    // Names are compared whole, so the order of the table does not matter: "<=" cannot be caught
    // by the "<" entry, and "-max" gives `MuxNegativeMax`, not `MuxMax`.
    static constexpr std::pair<const char*, MuxFunction> kFunctions[] = {
        {"max", MuxMax},          {"min", MuxMin},          {"mean", MuxMean},
        {"-max", MuxNegativeMax}, {"-min", MuxNegativeMin}, {"-mean", MuxNegativeMean},
        {"<", MuxIncreasing},     {"<=", MuxNonDecreasing}, {">", MuxDecreasing},
        {">=", MuxNonIncreasing}, {"=", MuxAllEqual}};
    for (const auto& [name, function] : kFunctions) {
        if (IsAttributeEqual(attributes, "mux_function", name)) return function;
    }
    return MuxMean;
}

/// Null for an absent or unknown operator.
std::unique_ptr<CMultipleCaptureCurveLink::Operation> ParseCurveOperation(const Attributes& attributes) {
    using namespace Math::FunctionsLibrary;
    // Held as a string object so that the tests below compare text and not addresses. An absent
    // attribute matches no operator and ends in the null return.
    const CCharString name = attributes.GetValue("mux_function");
    if (name == "+") return std::make_unique<Math::TFunctionsOperation<&Sum>>();
    if (name == "-") return std::make_unique<Math::TFunctionsOperation<&Difference>>();
    if (name == "/") return std::make_unique<Math::TFunctionsOperation<&Division>>();
    if (name == "*") return std::make_unique<Math::TFunctionsOperation<&Product>>();
    return nullptr;
}

}  // namespace

// Fills both strings even on failure. `to` is checked first and the `&&` stops there, so an
// element that lacks both ends logs one error, the one about `to`.
bool CSkinModelFactory::ReadLinkEnds(const Attributes& attributes, CCharString& from, CCharString& to) {
    from = attributes.GetValue("from");
    to = attributes.GetValue("to");
    return CheckEnd(to, "link", "to") && CheckEnd(from, "link", "from");
}

// Works as `ReadLinkEnds` does, with `id2` checked before `id1`.
bool CSkinModelFactory::ReadConnectionIds(const Attributes& attributes, CCharString& id1, CCharString& id2) {
    id1 = attributes.GetValue("id1");
    id2 = attributes.GetValue("id2");
    return CheckEnd(id2, "connection", "id2") && CheckEnd(id1, "connection", "id1");
}

// The message is formatted only for an empty id, and the result is then that of `Error`, which the
// callers take as failure. With "link" and "from", the text after the element's name reads
// "invalid link, missing from attribute."
bool CSkinModelFactory::CheckEnd(const CCharString& id, const char* noun, const char* attribute) {
    return !id.IsEmpty() || m_log.Error(Core::FormatText("%s: invalid %s, missing %s attribute.",
                                                         m_parser.GetCurrentElementName(), noun, attribute));
}

// Null when an end is missing. The ends are checked before anything is created, so such an element
// leaves no link in the model. The pointer returned is borrowed, as the model owns the link.
template <class Link, class... Arguments>
Link* CSkinModelFactory::CreateSingleLink(const Attributes& attributes, Arguments&... arguments) {
    CCharString from, to;
    if (!ReadLinkEnds(attributes, from, to)) return nullptr;

    Link& link = CreateLink<Link>(m_model, arguments...);
    link.SetTriggerOnModify(IsTriggeredOnModify(attributes));
    // The ends are passed on as identifiers and not looked up here, because the objects they name
    // may not exist yet.
    QueueConnect(from.GetString(), link, &Link::SetSource);
    QueueConnect(to.GetString(), link, &Link::SetTarget);
    return &link;
}

// The caller has already given the link to the model, so a false result for a missing end leaves
// it there with no sources or targets queued and its enabled attribute unread.
template <class Link>
bool CSkinModelFactory::QueueMultipleLinkConnections(const Attributes& attributes, Link& link) {
    link.SetTriggerOnModify(IsTriggeredOnModify(attributes));
    CCharString from, to;
    if (!ReadLinkEnds(attributes, from, to)) return false;

    // Each identifier in the list gets a connection of its own: a `from` that splits into three
    // ids queues three calls of `AddSource`.
    for (const CCharString& id : Core::SplitText(from)) QueueConnect(id.GetString(), link, &Link::AddSource);
    for (const CCharString& id : Core::SplitText(to)) QueueConnect(id.GetString(), link, &Link::AddTarget);
    return ReadEnabledAttribute(link, attributes);
}

template <class Link>
bool CSkinModelFactory::ReadMappingOptions(const Attributes& attributes, Link& link) {
    link.SetDiffMode(IsAttributeEqual(attributes, "mode", "diff"));
    link.SetNormalized(IsNormalized(attributes));
    // Kept in a variable so that a failure here does not stop the enabled attribute from being
    // read.
    const bool hasReverse = ReadReverseAttribute(attributes, link);
    return ReadEnabledAttribute(link, attributes) && hasReverse;
}

// The switch is described with the mode that the link has at this moment, so callers run
// `ReadMappingOptions`, which sets it, first.
template <class Link>
bool CSkinModelFactory::ExposeMode(const Attributes& attributes, Link& link) {
    return ExposeProperty(GetPropertyName(attributes, "mode"), [&](const char* name) {
        return CreateWrapper(link, DescribeSwitch(name, "normal;diff", link.IsDiffMode()), &Link::IsDiffMode,
                             &Link::SetDiffMode);
    });
}

bool CSkinModelFactory::OnParamLink(const Attributes& attributes) {
    auto* link = CreateSingleLink<CCaptureParamLink>(attributes);
    if (!link) return false;

    // Remembers a bad formula without returning, so that the mapping options are still applied to
    // the link, which the model already owns.
    bool hasResponse = true;
    // A formula takes precedence: `response_curve` is read only when there is none.
    if (const char* formula = attributes.GetValue("formula"); !formula) {
        link->SetResponseCurveType(ParseResponseCurve(attributes.GetValue("response_curve")));
    } else if (auto response = m_parser.BuildFunction(formula, attributes.GetValue("variable"))) {
        link->SetResponseCurve(std::move(response));
    } else {
        // A spent budget logs its own refusal, so blaming the formula would add a second,
        // misleading error. The result is false either way. Outside a load the budget may be null,
        // and the formula is then reported.
        const CLoadBudget* const budget = m_parser.GetLoadBudget();
        hasResponse = !(budget && budget->IsSpent()) && m_log.Error("Cannot create curve for link, invalid formula.");
    }
    // `ReadMappingOptions` comes first so that it runs whatever became of the formula. The mode is
    // exposed only when both succeeded.
    return ReadMappingOptions(attributes, *link) && hasResponse && ExposeMode(attributes, *link);
}

bool CSkinModelFactory::OnParamToStringLink(const Attributes& attributes) {
    auto* link = CreateSingleLink<CCaptureParamToStringLink>(attributes);
    // The format goes to the converter inside the link. If it cannot be read, the enabled
    // attribute is skipped and the link stays in the model.
    return link && ReadValueFormat(attributes, link->GetConverter()) && ReadEnabledAttribute(*link, attributes);
}

bool CSkinModelFactory::OnParamAnimatedLink(const Attributes& attributes) {
    // The timer provider is handed to the link's constructor; it runs its commands on the model's
    // thread.
    auto* link = CreateSingleLink<CCaptureParamTimeLink>(attributes, m_model.GetTimerProvider());
    return link && ReadAnimation(attributes, *link);
}

bool CSkinModelFactory::OnCurveLink(const Attributes& attributes) {
    auto* link = CreateSingleLink<CCaptureCurveLink>(attributes);
    return link && ReadEnabledAttribute(*link, attributes);
}

bool CSkinModelFactory::OnStringLink(const Attributes& attributes) {
    auto* link = CreateSingleLink<CCaptureStringLink>(attributes);
    return link && ReadEnabledAttribute(*link, attributes);
}

bool CSkinModelFactory::OnParamConnection(const Attributes& attributes) {
    CCharString id1, id2;
    // Checked before `CreateLink`, so a connection that lacks an id never enters the model.
    if (!ReadConnectionIds(attributes, id1, id2)) return false;

    auto& connection = CreateLink<CCaptureParamConnection>(m_model);
    QueueConnect(id1.GetString(), connection, &CCaptureParamConnection::SetFirstParam);
    QueueConnect(id2.GetString(), connection, &CCaptureParamConnection::SetSecondParam);
    connection.SetResponseCurveType(ParseResponseCurve(attributes.GetValue("response_curve")));
    // On unless the attribute says "false", so leaving it out keeps the constraint.
    connection.SetConstraint(!IsAttributeEqual(attributes, "constraint", "false"));
    return ReadMappingOptions(attributes, connection) && ExposeMode(attributes, connection);
}

bool CSkinModelFactory::OnParamMultiLink(const Attributes& attributes) {
    auto& link = CreateLink<CMultipleCaptureParamLink>(m_model);
    // Kept until the return, so that the options below are read even when an end is missing.
    const bool isQueued = QueueMultipleLinkConnections(attributes, link);
    link.SetMuxFunction(ParseMuxFunction(attributes));
    link.SetNormalized(IsNormalized(attributes));
    // The bounds are independent: with `trigger_min` alone, the maximum stays as the link was
    // constructed.
    if (const char* bound = attributes.GetValue("trigger_min")) link.SetTriggerMinimum(ParseFloat(bound, 0));
    if (const char* bound = attributes.GetValue("trigger_max")) link.SetTriggerMaximum(ParseFloat(bound, 0));
    return ReadReverseAttribute(attributes, link) && isQueued;
}

bool CSkinModelFactory::OnCurveMultiLink(const Attributes& attributes) {
    auto& link = CreateLink<CMultipleCaptureCurveLink>(m_model);
    // Without a known operator the link keeps the operation it was constructed with. The object
    // passed here is destroyed when this statement ends.
    if (const auto operation = ParseCurveOperation(attributes)) link.SetOperation(*operation);
    return QueueMultipleLinkConnections(attributes, link);
}

bool CSkinModelFactory::OnStringMultiLink(const Attributes& attributes) {
    auto& link = CreateLink<CMultipleCaptureStringLink>(m_model);
    // Set before the connections are queued, and so also when an end is missing.
    link.SetSeparator(attributes.GetValue("separator"));
    return QueueMultipleLinkConnections(attributes, link);
}

}  // namespace Quarn::SkinEngine
