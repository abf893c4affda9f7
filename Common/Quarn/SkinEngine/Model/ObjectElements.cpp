// The elements that create parameters, curves, surfaces, strings and actions.

#include "Quarn/DataModel/CaptureValueWrapper.h"
#include "Quarn/DataModel/Derived/FunctionValueParams.h"
#include "Quarn/DataModel/Derived/Recorders.h"
#include "Quarn/DataModel/Links/ParamAnimation.h"
#include "Quarn/DataModel/Objects/CaptureString.h"
#include "Quarn/DataModel/Objects/ParametrizedCaptureObject.h"
#include "Quarn/Math/Constants.h"
#include "Quarn/SkinEngine/Formula/ParametrizedFormulaBuilder.h"
#include "Quarn/SkinEngine/Model/ElementErrors.h"
#include "Quarn/SkinEngine/Model/FormulaParameters.h"
#include "Quarn/SkinEngine/Model/OpenUrlCommand.h"
#include "Quarn/SkinEngine/Model/PropertyInfo.h"
#include "Quarn/SkinEngine/Model/SkinModelFactory.h"
#include "Quarn/SkinEngine/Parser/AttributeValues.h"
#include "Quarn/SkinEngine/Parser/SkinParser.h"

namespace Quarn::SkinEngine {

using namespace DataModel;
using namespace DataModel::Objects;
using Core::CCharString;

namespace {

constexpr int kDefaultHistoryDuration = 5000;

}  // namespace

const char* CSkinModelFactory::ReadId(const Attributes& attributes, const char* error, const char* attribute) const {
    const char* id = attributes.GetValue(attribute);
    if (!Core::IsNullOrEmpty(id)) return id;
    m_log.Error(error);
    return nullptr;
}

template <class Object>
bool CSkinModelFactory::AddElementObject(const Attributes& attributes, std::unique_ptr<Object> object, int flags) {
    if (!m_model.AddObject(attributes.GetValue("id"), std::move(object), flags)) return false;
    CollectPersistentAndExposed(attributes);
    return true;
}

template <class Object>
bool CSkinModelFactory::AddFormulaObject(const Attributes& attributes,
                                         std::unique_ptr<typename Object::Formula> formula, const char* idError,
                                         const char* formulaError,
                                         int (ISkinModelExposure::*getFlags)(const char*) const) {
    const char* id = ReadId(attributes, idError);
    if (!id) return false;
    if (!formula) return m_log.Error(formulaError);
    const int flags = (GetExposure().*getFlags)(id);
    if (flags == 0) return true;

    const auto& inputs = *formula;
    auto owned = std::make_unique<Object>(std::move(formula));
    Object& object = *owned;
    const bool isDescribed = ReadDescriptor(object.EditInfo(), attributes);
    if (!AddElementObject(attributes, std::move(owned), flags)) return false;

    const auto queueInputs = [&](const auto& names, auto connect) {
        ForEachName(names, [&](const char* name) { QueueConnect(name, object, connect); });
    };
    queueInputs(inputs.GetParametersNames(), &Object::ConnectParam);
    queueInputs(inputs.GetFunctionParametersNames(), &Object::ConnectCurve);
    queueInputs(inputs.GetBinaryFunctionParametersNames(), &Object::ConnectSurface);
    return isDescribed;
}

template <class Recorder>
bool CSkinModelFactory::AddRecorder(const Attributes& attributes, std::unique_ptr<Recorder> owned, int flags,
                                    const char* sourceAttribute) {
    Recorder& recorder = *owned;
    recorder.SetHeldBytesAccount(m_model.GetHeldBytesAccount());
    recorder.SetDuration(GetIntAttribute(attributes, "duration_ms", kDefaultHistoryDuration));
    const bool hasRefreshTime = ReadRefreshTime(attributes, recorder);
    recorder.EditInfo().StoreName(attributes.GetValue("name"));
    recorder.EditInfo().StoreComment(attributes.GetValue("comment"));
    recorder.SetPaused(IsAttributeEqual(attributes, "paused", "true"));
    if (!AddElementObject(attributes, std::move(owned), flags)) return false;

    QueueConnect(attributes.GetValue(sourceAttribute), recorder, &Recorder::SetSource);
    return hasRefreshTime && ExposeProperty(GetPropertyName(attributes, "paused"), [&](const char* name) {
               return CreateWrapper(recorder, DescribeSwitch(name, "running;paused", recorder.IsPaused()),
                                    &Recorder::IsPaused, &Recorder::SetPaused);
           });
}

template <class Object, class Member>
bool CSkinModelFactory::QueueInput(const Attributes& attributes, const char* attribute, Object& object,
                                   Member connect) {
    const char* id = attributes.GetValue(attribute);
    if (id) QueueConnect(id, object, connect);
    return id != nullptr;
}

bool CSkinModelFactory::OnParam(const Attributes& attributes) {
    const char* id = ReadId(attributes, kParamWithoutId);
    if (!id) return false;
    const int flags = GetExposure().GetParamExposure(id);
    if (flags == 0) return true;

    auto param = std::make_unique<CCaptureParam>();
    const bool isDescribed = ReadDescriptor(param->EditInfo(), attributes);
    param->SetValue(param->GetInfo().GetDefault());
    return AddElementObject(attributes, std::move(param), flags) && isDescribed;
}

bool CSkinModelFactory::OnFormulaParam(const Attributes& attributes) {
    if (!m_parser.SpendOnFormula(attributes.GetValue("formula"))) return false;
    return AddFormulaObject<CFormulaParam>(attributes, BuildParametrizedConstant(attributes.GetValue("formula")),
                                           kFormulaParamWithoutId, kInvalidParamFormula,
                                           &ISkinModelExposure::GetParamExposure);
}

bool CSkinModelFactory::OnParamAnimator(const Attributes& attributes) {
    const char* id = ReadId(attributes, kAnimatorWithoutId);
    const char* targetId = id ? ReadId(attributes, kAnimatorWithoutId, "param_id") : nullptr;
    if (!targetId) return false;
    const int flags = GetExposure().GetParamExposure(id);
    if (flags == 0) return true;

    auto owned = std::make_unique<CCaptureParamAnimation>(m_model.GetTimerProvider());
    CCaptureParamAnimation& animation = *owned;
    if (!AddElementObject(attributes, std::move(owned), flags)) return false;
    m_model.AddLink(Core::TOwnership<IDisconnectAndPause>(animation));
    QueueConnect(targetId, animation, &CCaptureParamAnimation::Connect);
    return ReadAnimation(attributes, animation);
}

bool CSkinModelFactory::OnString(const Attributes& attributes) {
    const char* id = ReadId(attributes, kStringWithoutId);
    if (!id) return false;
    if (!GetExposure().IsExposed(id)) return true;

    auto string = std::make_unique<CCaptureString>();
    string->EditInfo().SetDefault(attributes.GetValue("default"));
    ReadObjectInfo(attributes, string->EditInfo());
    string->SetValue(string->GetInfo().GetDefault());
    m_model.AddObject(id, std::move(string));
    CollectPersistentAndExposed(attributes);
    return true;
}

bool CSkinModelFactory::OnFunctionInvokeAction(const Attributes& attributes) {
    const char* id = ReadId(attributes, kActionWithoutId);
    if (!id) return false;
    if (!GetExposure().IsExposed(id)) return true;

    const CCharString function = attributes.GetValue("function");
    if (function.IsEmpty()) return m_log.Error("Cannot create action, 'function' field is empty.");
    if (function != kOpenUrlFunction) return m_log.Error(function + ": unkown function");
    const char* url = attributes.GetValue("arg_url");
    if (!url) return m_log.Error("Cannot create action, 'file_name' field is empty.");

    auto command = std::make_unique<COpenUrlFunctionWrapperCommand>();
    m_model.AddConnection(Core::TOwnership<Core::IDisconnect>(*command));
    if (IsQuotedLiteral(url)) {
        const CCharString literal(std::string_view(url + 1, Core::GetTextLength(url) - 2));
        command->Connect(&m_model.Adopt(std::make_unique<CConstCaptureString>(literal.GetString())));
    } else {
        QueueConnect(url, *command, &COpenUrlFunctionWrapperCommand::Connect);
    }
    m_model.AddObject(id, std::make_unique<CAction>(std::move(command)));
    return true;
}

bool CSkinModelFactory::OnCurve(const Attributes& attributes) {
    const char* id = ReadId(attributes, kCurveWithoutId);
    if (!id) return false;
    const int flags = GetExposure().GetCurveExposure(id);
    if (flags == 0) return true;

    auto curve = std::make_unique<CCaptureCurve>();
    const bool isDescribed = ReadDescriptor(curve->EditInfo(), attributes);
    curve->SetValue(Math::CConstantFunction(curve->GetInfo().GetYInfo().GetDefault()));
    CollectPersistentAndExposed(attributes);
    return m_model.AddObject(id, std::move(curve), flags) && isDescribed;
}

bool CSkinModelFactory::OnFormulaCurve(const Attributes& attributes) {
    if (!m_parser.SpendOnFormula(attributes.GetValue("formula"), CLoadBudget::kFunctionFormulaCost)) return false;
    auto formula = BuildParametrizedFunction(attributes.GetValue("formula"), attributes.GetValue("variable"));
    return AddFormulaObject<CFormulaCurve>(attributes, std::move(formula), kCurveWithoutId, kInvalidCurveFormula,
                                           &ISkinModelExposure::GetCurveExposure);
}

bool CSkinModelFactory::OnFormulaSurface(const Attributes& attributes) {
    if (!m_parser.SpendOnFormula(attributes.GetValue("formula"), CLoadBudget::kFunctionFormulaCost)) return false;
    auto formula = BuildParametrizedBinaryFunction(attributes.GetValue("x_variable"), attributes.GetValue("formula"),
                                                   attributes.GetValue("y_variable"));
    return AddFormulaObject<CFormulaSurface>(attributes, std::move(formula), kSurfaceWithoutId, kInvalidSurfaceFormula,
                                             &ISkinModelExposure::GetSurfaceExposure);
}

bool CSkinModelFactory::OnCurveFromParamOverTime(const Attributes& attributes) {
    const char* id = ReadId(attributes, kCurveWithoutId);
    if (!id) return false;
    const int flags = GetExposure().GetCurveExposure(id);
    if (flags == 0) return true;

    auto curve = std::make_unique<CCurveFromParamOverTime>(&m_model.GetNotFoundParam(), m_model.GetTimerProvider());
    return AddRecorder(attributes, std::move(curve), flags, "param_id");
}

bool CSkinModelFactory::OnSurfaceFromCurveOverTime(const Attributes& attributes) {
    const char* id = ReadId(attributes, kSurfaceWithoutId);
    if (!id) return false;
    const int flags = GetExposure().GetSurfaceExposure(id);
    if (flags == 0) return true;

    auto surface =
        std::make_unique<CCaptureSurfaceFromCurveOverTime>(&m_model.GetNotFoundCurve(), m_model.GetTimerProvider());
    return AddRecorder(attributes, std::move(surface), flags, "curve_id");
}

bool CSkinModelFactory::OnCurveValueParam(const Attributes& attributes) {
    const char* id = ReadId(attributes, kCurveWithoutId);
    if (!id) return false;
    const int flags = GetExposure().GetParamExposure(id);
    if (flags == 0) return true;

    auto owned = std::make_unique<CCaptureCurveValueParam>(&m_model.GetNotFoundCurve(), &m_model.GetNotFoundParam());
    CCaptureCurveValueParam& param = *owned;
    if (!m_model.AddObject(id, std::move(owned), flags)) return false;

    const bool isComplete = QueueInput(attributes, "curve_id", param, &CCaptureCurveValueParam::SetCurve) &&
                            QueueInput(attributes, "x_param_id", param, &CCaptureCurveValueParam::SetX);
    return isComplete || m_log.Error("Cannot create curve, an id field is missing.");
}

bool CSkinModelFactory::OnSurfaceValueParam(const Attributes& attributes) {
    const char* id = ReadId(attributes, kSurfaceWithoutId);
    if (!id) return false;
    const int flags = GetExposure().GetParamExposure(id);
    if (flags == 0) return true;

    const IConstParam* notFound = &m_model.GetNotFoundParam();
    auto owned = std::make_unique<CCaptureSurfaceValueParam>(&m_model.GetNotFoundSurface(), notFound, notFound);
    CCaptureSurfaceValueParam& param = *owned;
    if (!m_model.AddObject(id, std::move(owned), flags)) return false;

    const bool isComplete = QueueInput(attributes, "surface_id", param, &CCaptureSurfaceValueParam::SetSurface) &&
                            QueueInput(attributes, "x_param_id", param, &CCaptureSurfaceValueParam::SetX) &&
                            QueueInput(attributes, "y_param_id", param, &CCaptureSurfaceValueParam::SetY);
    return isComplete || m_log.Error("Cannot create surface, an id field is missing.");
}

}  // namespace Quarn::SkinEngine
