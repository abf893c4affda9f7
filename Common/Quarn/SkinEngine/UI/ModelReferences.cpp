#include "Quarn/DataModel/Controls/ParamViewerConfig.h"
#include "Quarn/SkinEngine/UI/SkinUIElementsHandler.h"

namespace Quarn::SkinEngine {

using namespace DataModel;
using Core::TIConnect;

template <class Object>
void CSkinUIElementsHandler::Lookup(const char* id, Object& placeholder, std::function<void(Object&)> connect) {
    m_modelFactory.QueueConnect<Object>(id, connect);
    m_skinUI.AddConnection(Core::MakeCommand([connect, &placeholder] { connect(placeholder); }));
}

template <class Object>
void CSkinUIElementsHandler::Lookup(const char* id, std::type_identity_t<Object>& placeholder,
                                    TIConnect<Object>& target) {
    Lookup<Object>(id, placeholder, [&target](Object& object) { target.Connect(&object); });
}

void CSkinUIElementsHandler::LookupParam(TIConnect<IParam>& target, const Attributes& attributes,
                                         const CCharString& prefix) {
    Lookup(attributes.Get(prefix + "param_id"), GetModel().GetNotFoundParam(), target);
}

void CSkinUIElementsHandler::LookupConstParam(TIConnect<const IConstParam>& target, const Attributes& attributes) {
    Lookup(attributes.Get("param_id"), GetModel().GetNotFoundParam(), target);
}

void CSkinUIElementsHandler::LookupParamInfo(Controls::CParamViewerConfig& target, const Attributes& attributes,
                                             const CCharString& prefix) {
    using Info = const Objects::IConstParamInfo;
    Lookup<Info>(attributes.Get(prefix + "param_info_id"), GetModel().GetNotFoundParam().GetConstInfo(),
                 [&target](Info& info) { target.SetParamInfo(info); });
}

void CSkinUIElementsHandler::LookupCurve(TIConnect<const IConstCurve>& target, const Attributes& attributes,
                                         const CCharString& prefix) {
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
    Lookup(attributes.Get(attributes.Has("action") ? "action" : "action_id"), GetModel().GetNotFoundAction(), target);
}

}  // namespace Quarn::SkinEngine
