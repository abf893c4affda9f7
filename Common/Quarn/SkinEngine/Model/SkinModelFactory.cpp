/*
 * Drives the two passes over a model file and the link phase that ends the second one. A pass
 * resets the parser, registers its own handlers, defines the variables and then reads the file;
 * the pre-pass fills the exposure that the parse pass consults. Element handlers fill the model
 * and several queues, which closing the root element runs in a fixed order through LinkObjects,
 * unless the factory builds a collection item. The budget spent by the pre-pass is carried into
 * the parse pass, and clearing the queues also forgets that a pre-pass took place.
 */
#include "Quarn/SkinEngine/Model/SkinModelFactory.h"

#include "Quarn/SkinEngine/Parser/LoadWeights.h"

#include <string_view>

#include "Quarn/Core/Text.h"
#include "Quarn/DataModel/CaptureValueWrapper.h"
#include "Quarn/SkinEngine/Model/ItemBudget.h"
#include "Quarn/SkinEngine/Model/PropertyInfo.h"
#include "Quarn/SkinEngine/Parser/AttributeValues.h"
#include "Quarn/SkinEngine/Parser/LoadWeights.h"
#include "Quarn/SkinEngine/Parser/SkinParser.h"

namespace Quarn::SkinEngine {

using Runtime::IDynamicObject;

namespace {

constexpr const char* kRootElement = "MODEL";
constexpr const char* kAliveName = "alive";
// Stands for an absent attribute, so an explicit -1 in a file changes nothing either.
constexpr int kKeepRefreshTime = -1;

/// Runs and empties the queue, whatever fails.
bool RunQueue(std::vector<std::unique_ptr<Core::TIReturnCommand<bool>>>& queue) {
    bool ok = true;
    // The exchange empties the member before the first command runs, so a command that queues
    // another does not disturb this loop. The &= does not short-circuit: after a failure the
    // remaining commands still execute, and the result is false.
    for (const auto& command : std::exchange(queue, {})) ok &= command->Execute();
    return ok;
}

// A null entry, or an object without a refresh time, is passed over silently.
void SetRefreshTime(IDynamicObject* entry, int milliseconds) {
    auto* object = entry ? GetFace<Core::IRefreshTime>(*entry) : nullptr;
    if (object && milliseconds != kKeepRefreshTime) object->SetRefreshTime(milliseconds);
}

/// What the object that an element of this tag makes costs a load.
std::uint64_t GetObjectWeight(std::string_view tag) {
    // Whole tags are compared here, so FORMULA_CURVE is not weighed as a CURVE but falls through
    // to the general weight, while CURVE_LINK is caught by its ending.
    if (tag == "COLLECTION" || tag == "FOREACH") return LoadWeights::kCollectionObject;
    if (tag == "CURVE") return LoadWeights::kCurveObject;
    if (tag == "STRING") return LoadWeights::kStringObject;
    if (tag.ends_with("_LINK") || tag == "PARAM_CONNECTION") return LoadWeights::kLinkObject;
    return LoadWeights::kModelObject;
}

}  // namespace

CSkinModelFactory::CSkinModelFactory(Core::IMessageLog* log, CSkinParser& parser, ISkinModel& model,
                                     ISkinModel* outerModel)
    : m_log(log), m_parser(parser), m_model(model), m_outerModel(outerModel) {
    RegisterModelParseHandlers();
}

bool CSkinModelFactory::PreParse(const char* path) {
    // The pre-pass begins every load, and the pass that builds goes on from what it spent.
    m_isPreParsed = RunPass(path, "Pre-Parsing the model...", &CSkinModelFactory::RegisterModelPreParseHandlers,
                            LoadWeights::kLoad);
    // A failed pre-pass leaves 0 here and the flag false, so the next Parse runs a pre-pass of its
    // own.
    m_prePassSpent = m_isPreParsed ? m_parser.GetLastLoadSpent() : 0;
    return m_isPreParsed;
}

bool CSkinModelFactory::Parse(const char* path) {
    // Declared before either pass can run, so that the scope spans a pre-pass started below as
    // well as the building pass.
    const CLoadBudgetScope load(m_parser);
    // Must be tested before the call to PreParse below, which sets the same flag. Only a pre-pass
    // run earlier by the caller exposes everything; one run from here leaves the exposure at the
    // names the file refers to.
    if (m_isPreParsed) GetExposure().Expose("*");
    const bool ok =
        (m_isPreParsed || PreParse(path)) &&
        RunPass(path, "Parsing the model...", &CSkinModelFactory::RegisterModelParseHandlers, m_prePassSpent);
    // A file that broke off never reached its link phase.
    ClearQueues();
    return ok || m_log.Error("Fatal error: model parsing failed");
}

// The reset has to precede the registration, or it would drop the new handlers. It also keeps the
// handlers of one pass from running in the other, for instance those that create objects during a
// pre-pass.
bool CSkinModelFactory::RunPass(const char* path, const char* message, void (CSkinModelFactory::*registerHandlers)(),
                                std::uint64_t spent) {
    m_log.Information(message);
    m_parser.ResetElementHandlers();
    m_parser.SetRootElementName(kRootElement);
    (this->*registerHandlers)();
    DefineVariables();
    return m_parser.ParseFile(path, spent);
}

void CSkinModelFactory::DefineVariables() {
    m_predefinedVariables.ForEach([this](const char* name, const char* value) { m_parser.SetVariable(name, value); });
}

void CSkinModelFactory::RegisterModelParseHandlers() {
    static constexpr std::pair<const char*, OpenHandler> kOpenHandlers[] = {
        {kRootElement, &CSkinModelFactory::OnModelOpen},
        {"PARAM_LINK", &CSkinModelFactory::OnParamLink},
        {"PARAM_TO_STRING_LINK", &CSkinModelFactory::OnParamToStringLink},
        {"PARAM_MULTI_LINK", &CSkinModelFactory::OnParamMultiLink},
        {"PARAM_CONNECTION", &CSkinModelFactory::OnParamConnection},
        {"CURVE_LINK", &CSkinModelFactory::OnCurveLink},
        {"CURVE_MULTI_LINK", &CSkinModelFactory::OnCurveMultiLink},
        {"STRING_LINK", &CSkinModelFactory::OnStringLink},
        {"STRING_MULTI_LINK", &CSkinModelFactory::OnStringMultiLink},
        {"PARAM_ANIMATED_LINK", &CSkinModelFactory::OnParamAnimatedLink},
        {"PARAM", &CSkinModelFactory::OnParam},
        {"FORMULA_PARAM", &CSkinModelFactory::OnFormulaParam},
        {"PARAM_ANIMATOR", &CSkinModelFactory::OnParamAnimator},
        {"CURVE", &CSkinModelFactory::OnCurve},
        {"FORMULA_CURVE", &CSkinModelFactory::OnFormulaCurve},
        {"CURVE_FROM_PARAM_OVER_TIME", &CSkinModelFactory::OnCurveFromParamOverTime},
        {"CURVE_VALUE_PARAM", &CSkinModelFactory::OnCurveValueParam},
        {"FORMULA_SURFACE", &CSkinModelFactory::OnFormulaSurface},
        {"SURFACE_FROM_CURVE_OVER_TIME", &CSkinModelFactory::OnSurfaceFromCurveOverTime},
        {"SURFACE_VALUE_PARAM", &CSkinModelFactory::OnSurfaceValueParam},
        {"STRING", &CSkinModelFactory::OnString},
        {"FUNCTION_INVOKE_ACTION", &CSkinModelFactory::OnFunctionInvokeAction},
        {"PERSISTENT_PARAMS", &CSkinModelFactory::OnPersistentObjects},
        {"PERSISTENT_OBJECTS", &CSkinModelFactory::OnPersistentObjects},
        {"EXPOSED_OBJECTS", &CSkinModelFactory::OnExposedObjects},
        {"COLLECTION", &CSkinModelFactory::OnCollectionOpen},
        {"FOREACH", &CSkinModelFactory::OnForEachOpen},
    };
    for (const auto& [tag, handler] : kOpenHandlers) {
        // The model's own element and the lists of names make no object.
        const bool makesObject = handler != &CSkinModelFactory::OnModelOpen &&
                                 handler != &CSkinModelFactory::OnPersistentObjects &&
                                 handler != &CSkinModelFactory::OnExposedObjects;
        if (makesObject) {
            RegisterObjectHandler(tag, handler, GetObjectWeight(tag));
        } else {
            RegisterOpenHandler(tag, handler);
        }
    }
    RegisterCloseHandler(kRootElement, &CSkinModelFactory::OnModelClose);
    RegisterCloseHandler("COLLECTION", &CSkinModelFactory::OnCollectionClose);
    RegisterCloseHandler("FOREACH", &CSkinModelFactory::OnForEachClose);
}

void CSkinModelFactory::RegisterOpenHandler(const char* tag, OpenHandler handler) {
    m_parser.SetOpenElementHandler(tag, std::bind_front(handler, this));
}

void CSkinModelFactory::RegisterObjectHandler(const char* tag, OpenHandler handler, std::uint64_t weight) {
    const std::string_view name(tag);
    // The kinds whose elements build nothing but the object that their id names, once something refers to it.
    int (ISkinModelExposure::*const exposure)(const char*) const =
        name == "PARAM"    ? &ISkinModelExposure::GetParamExposure
        : name == "CURVE"  ? &ISkinModelExposure::GetCurveExposure
        : name == "STRING" ? &ISkinModelExposure::GetStringExposure
                           : nullptr;
    m_parser.SetOpenElementHandler(tag, [this, handler, weight, exposure](const Attributes& attributes) {
        // An object that nothing refers to is never built, and costs only the reading of its element, which the
        // parser has charged.
        const char* id = attributes.GetValue("id");
        // The handler still runs for an unneeded object, only uncharged. An absent or empty id
        // does not qualify and takes the charged path.
        if (exposure && !Core::IsNullOrEmpty(id) && (GetExposure().*exposure)(id) == 0)
            return (this->*handler)(attributes);
        // What the object holds, with its sub-objects, is most of what a model costs.
        return m_parser.SpendOnLoad(weight, "creating model objects") && (this->*handler)(attributes);
    });
}

void CSkinModelFactory::SpendOnProperty() {
    m_parser.SpendOnLoad(LoadWeights::kExposedProperty, "exposing properties");
}

void CSkinModelFactory::RegisterCloseHandler(const char* tag, CloseHandler handler) {
    m_parser.SetCloseElementHandler(tag, std::bind_front(handler, this));
}

// The flag makes OnModelClose succeed without linking, so whoever builds the item has to call
// LinkObjects. The empty attributes mean that no refresh time is changed.
void CSkinModelFactory::BeginItem() {
    m_isItem = true;
    OnModelOpen(Containers::CNamedAttributes());
}

bool CSkinModelFactory::OnModelOpen(const Attributes& attributes) {
    // Reaches only objects already in the model at this point; those made by the elements inside
    // come later and keep their own times.
    ApplyRefreshTimes(attributes);
    m_model.SetId(attributes.GetValue("id"));

    // A skin opens its model once as SKIN and again for each MODEL.
    if (!m_outerModel && GetExposure().GetParamExposure(kAliveName) != 0 && !m_model.GetObjects().Find(kAliveName)) {
        // Reports whether the model is enabled, which LinkObjects switches on as its last step.
        auto alive = DataModel::CreateConstWrapper(m_model, DescribeSwitch(kAliveName, "asleep;alive", false),
                                                   &Core::IConstEnable::IsEnabled,
                                                   {.valueChanged = &m_model.GetEnableChangedEvent()});
        m_model.AddObject(kAliveName, std::move(alive), kExposeUnfiltered);
    }
    return true;
}

// The common time is applied first so that a time given for a single object overrides it. With
// refresh_time_ms at 50 and level_refresh_time at 10, all objects get 50 and then "level" gets 10.
void CSkinModelFactory::ApplyRefreshTimes(const Attributes& attributes) {
    const ISkinDynamicObjectsDictionary& objects = m_model.GetObjects();
    const int commonTime = GetIntAttribute(attributes, "refresh_time_ms", kKeepRefreshTime);
    if (commonTime != kKeepRefreshTime) {
        objects.ForEach([&](const char*, IDynamicObject& entry) { SetRefreshTime(&entry, commonTime); });
    }

    attributes.ForEach([&](std::string_view name, const char*) {
        constexpr std::string_view kSuffix = "_refresh_time";
        if (!name.ends_with(kSuffix)) return;
        // For "level_refresh_time" the suffix takes 13 of 18 characters, which leaves the id
        // "level". The common attribute ends in "_ms" and so is not mistaken for one of these.
        const CCharString id(name.substr(0, name.size() - kSuffix.size()));
        // An id that finds no object yields null, which SetRefreshTime ignores.
        SetRefreshTime(objects.Find(id.GetString()), GetIntAttribute(attributes, name.data(), kKeepRefreshTime));
    });
}

bool CSkinModelFactory::OnModelClose() { return m_isItem || LinkObjects(); }

bool CSkinModelFactory::LinkObjects() {
    // Comes first because the queued connections look their names up in the outermost model, where
    // the item's own objects must already be found.
    bool ok = !m_outerModel || EnterObjectsInOuterModel();

    // Collections come before the links, which may name objects inside their items.
    m_log.Information("Pre-Linking objects (managing dynamic collections)...");
    ok &= RunQueue(m_preLinkQueue);
    m_log.Information("Setting up collections count...");
    // Runs after the sources of the FOREACH elements are connected and before the links. These
    // commands have no say in the result.
    for (const auto& setCount : std::exchange(m_countQueue, {})) setCount->Execute();
    m_log.Information("Linking objects...");
    // Runs even if an earlier step failed, so one load reports as many unresolved references as it
    // can.
    ok &= RunQueue(m_linkQueue);

    m_log.Information("Storing objects information...");
    // Needs the ids that ClearQueues drops just below. A name that cannot be stored draws a
    // warning but leaves the result as it is.
    StoreObjectsInformation();
    m_log.Information("Cleaning...");
    ClearQueues();
    // Happens whatever the result, so a model with unresolved references is enabled too.
    m_model.Enable(true);
    return ok;
}

bool CSkinModelFactory::EnterObjectsInOuterModel() {
    ISkinDynamicObjectsDictionary& outerObjects = m_outerModel->GetObjects();
    bool ok = true;
    m_model.GetObjects().ForEach([&](const char* name, IDynamicObject& entry) {
        // An object the outer model already holds under this name is skipped, which lets a second
        // link phase run over the same model. A different object under the name goes to Add, and a
        // refusal fails the link without stopping the loop.
        if (outerObjects.Find(name) != &entry) ok &= outerObjects.Add(name, Core::TOwnership(entry));
    });
    return ok;
}

void CSkinModelFactory::StoreObjectsInformation() {
    for (const CCharString& id : m_persistentIds) {
        const char* name = id.GetString();
        // The outer model is asked only once the inner one has accepted, and a refusal by either
        // gives the same warning.
        if (!m_model.SetPersistent(name, true) || (m_outerModel && !m_outerModel->SetPersistent(name, true))) {
            m_log.Warning(id + ": cannot make object persistent (already persistent or unknown object).");
        }
    }
    for (const CCharString& id : m_exposedIds) {
        // Unlike persistence, this is set on the model itself and not on the outer one.
        if (!m_model.SetExposed(id.GetString())) {
            m_log.Warning(id + ": cannot expose object (already exposed or unknown object).");
        }
    }
}

// Called both at the end of a link phase and at the end of Parse, where it finds something left
// only if the file broke off or linking did not run.
void CSkinModelFactory::ClearQueues() {
    m_preLinkQueue.clear();
    m_countQueue.clear();
    m_linkQueue.clear();
    m_persistentIds.clear();
    m_exposedIds.clear();
    m_pendingCollection = nullptr;
    // The link phase gets here while Parse is still inside its building pass. That does no harm,
    // as Parse has tested the flag and handed over the spent units by then. Afterwards a new Parse
    // starts with a fresh pre-pass.
    m_isPreParsed = false;
    m_prePassSpent = 0;
}

}  // namespace Quarn::SkinEngine
