/*
 * Ties the targets of a skin's widgets to the model objects that the attributes name. Each lookup
 * reads an id, queues a connection for it with the model factory, and hands the skin UI a command
 * that points the same target at the model's "not found" placeholder. Queue and commands hold on
 * to the target, so it must stay at its address for as long as either may use it.
 */
#include "Quarn/DataModel/Controls/ParamViewerConfig.h"
#include "Quarn/SkinEngine/Parser/LoadWeights.h"
#include "Quarn/SkinEngine/Parser/SkinParser.h"
#include "Quarn/SkinEngine/UI/SkinUIElementsHandler.h"

namespace Quarn::SkinEngine {

using namespace DataModel;
using Core::TIConnect;

std::uint64_t CSkinUIElementsHandler::GetShownParamCost() const {
    // The open-window weight comes on top of the basic one; it does not replace it.
    return LoadWeights::kShownParam + (IsBuildingIntoOpenWindow() ? LoadWeights::kOpenWindowShownParam : 0);
}

// `std::type_identity_t` keeps the placeholder out of template deduction, so `Object` comes from
// the target alone. A `TIConnect<const IConstParam>` can thus take the parameter placeholder that
// `LookupParam` uses, by plain conversion.
template <class Object>
void CSkinUIElementsHandler::Lookup(const char* id, std::type_identity_t<Object>& placeholder,
                                    TIConnect<Object>& target) {
    m_modelFactory.QueueConnect(id, target, &TIConnect<Object>::Connect);
    // Both captures are references: the placeholder too must live until the command has run for
    // the last time.
    m_skinUI.AddConnection(Core::MakeCommand([&target, &placeholder] { target.Connect(&placeholder); }));
}

void CSkinUIElementsHandler::LookupParam(TIConnect<IParam>& target, const Attributes& attributes,
                                         const CCharString& prefix) {
    // Charged before the lookup, so a parameter whose id names nothing costs the same as one that
    // is found.
    m_parser.SpendOnLoad(GetShownParamCost(), "building widgets");
    Lookup(attributes.Get(prefix + "param_id"), GetModel().GetNotFoundParam(), target);
}

void CSkinUIElementsHandler::LookupConstParam(TIConnect<const IConstParam>& target, const Attributes& attributes) {
    m_parser.SpendOnLoad(GetShownParamCost(), "building widgets");
    Lookup(attributes.Get("param_id"), GetModel().GetNotFoundParam(), target);
}

void CSkinUIElementsHandler::LookupParamInfo(Controls::CParamViewerConfig& target, const Attributes& attributes,
                                             const CCharString& prefix) {
    // The command below captures this by reference and may run after the method has returned, so
    // `GetConstInfo` has to refer to info that lasts; a temporary would end with this call.
    const auto& placeholder = GetModel().GetNotFoundParam().GetConstInfo();
    // `Lookup` does not fit here, as the config receives its info through `SetParamInfo` and is no
    // `TIConnect`.
    m_modelFactory.QueueConnect(attributes.Get(prefix + "param_info_id"), target,
                                &Controls::CParamViewerConfig::SetParamInfo);
    m_skinUI.AddConnection(Core::MakeCommand([&target, &placeholder] { target.SetParamInfo(placeholder); }));
}

void CSkinUIElementsHandler::LookupCurve(TIConnect<const IConstCurve>& target, const Attributes& attributes,
                                         const CCharString& prefix) {
    // With the prefix "x_" the id is read from "x_curve_id".
    Lookup(attributes.Get(prefix + "curve_id"), GetModel().GetNotFoundCurve(), target);
}

void CSkinUIElementsHandler::LookupSurface(TIConnect<const IConstSurface>& target, const Attributes& attributes) {
    Lookup(attributes.Get("surface_id"), GetModel().GetNotFoundSurface(), target);
}

void CSkinUIElementsHandler::LookupString(TIConnect<IString>& target, const Attributes& attributes) {
    Lookup(attributes.Get("string_id"), GetModel().GetNotFoundString(), target);
}

void CSkinUIElementsHandler::LookupConstString(TIConnect<const IConstString>& target, const Attributes& attributes) {
    Lookup(attributes.Get("string_id"), GetModel().GetNotFoundString(), target);
}

void CSkinUIElementsHandler::LookupAction(TIConnect<Objects::IConstAction>& target, const Attributes& attributes) {
    // Where an element has both attributes, "action" wins and "action_id" is ignored.
    Lookup(attributes.Get(attributes.Has("action") ? "action" : "action_id"), GetModel().GetNotFoundAction(), target);
}

}  // namespace Quarn::SkinEngine
