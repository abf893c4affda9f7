#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Quarn/Containers/NamedAttributes.h"
#include "Quarn/DataModel/Info/ParamValueToText.h"
#include "Quarn/DataModel/Reverse.h"
#include "Quarn/SkinEngine/Model/ConnectCommand.h"
#include "Quarn/SkinEngine/Model/ISkinModel.h"
#include "Quarn/SkinEngine/Parser/AttributeValues.h"
#include "Quarn/SkinEngine/Parser/ParseLog.h"

namespace Quarn::SkinEngine {

class CSkinCollectionBase;
class CSkinParser;
class ISkinCollectionItemFactory;
struct SRecordedContent;

/// The `Math::EParamValueCurve` that skins call by this name; linear for null and for an unknown name.
int ParseResponseCurve(const char* name);

/// Builds a model from the model elements of a file, which is read twice. The pre-pass only tells the exposure which
/// names the file refers to. The parse pass creates the objects that were asked for and queues their references, and
/// the link phase resolves those, so that an element may name an object that comes after it. [the model's thread]
class CSkinModelFactory {
public:
    using Attributes = Containers::IConstNamedAttributes;
    using ItemFactoryMaker = std::function<std::unique_ptr<ISkinCollectionItemFactory>(SRecordedContent)>;

    /// Everything is borrowed, and the log may be null. Registers the parse handlers, which refer to this factory: the
    /// parser must not run them once it is gone.
    CSkinModelFactory(Core::IMessageLog* log, CSkinParser& parser, ISkinModel& model, ISkinModel* outerModel = nullptr);
    CSkinModelFactory(const CSkinModelFactory&) = delete;
    CSkinModelFactory& operator=(const CSkinModelFactory&) = delete;

    /// For the model of a collection item: names are then requested and looked up in the outer model, which also
    /// receives the item's objects.
    void SetOuterModel(ISkinModel* outerModel) { m_outerModel = outerModel; }
    ISkinModel& GetModel() const { return m_model; }
    /// The outer model if there is one, else the model.
    ISkinModel& GetOutermostModel() const { return m_outerModel ? *m_outerModel : m_model; }
    ISkinModelExposure& GetExposure() const { return GetOutermostModel().GetExposure(); }

    /// Variables that every pass starts with.
    Containers::INamedAttributes& GetPredefinedVariables() { return m_predefinedVariables; }

    /// Reads a file whose root is MODEL, and creates nothing.
    bool PreParse(const char* path);
    /// After a successful `PreParse` it creates every object of the file. Otherwise it runs a pre-pass itself and
    /// creates only what is referred to. The pre-pass and the pass that creates are one load, whose budget covers both.
    /// What was created before a failure stays in the model.
    bool Parse(const char* path);

    // For an owner that runs the passes itself, with tags of its own beside the model's.

    void RegisterModelPreParseHandlers();
    void RegisterModelParseHandlers();
    /// Hands the predefined variables to the parser, which forgets them after each pass.
    void DefineVariables();
    bool OnModelOpen(const Attributes& attributes);
    /// Runs the link phase, except in an item.
    bool OnModelClose();
    /// Opens the model of a collection item, which is linked only by `LinkObjects` and not by a MODEL element inside.
    void BeginItem();
    /// The link phase, for all that was queued since the last one. False when a reference could not be resolved.
    bool LinkObjects();
    /// Drops what is still queued, as is due before the model of a broken-off parse is cleared.
    void ClearQueues();
    /// The object becomes persistent in the link phase.
    void MarkPersistent(const char* id);

    /// In the link phase the member `connect` receives the object of that identifier, if there is one of the kind.
    /// Always refer to objects this way: it also keeps those of a removed collection item alive for whatever was
    /// connected to them.
    template <class Object, class Member>
    void QueueConnect(const char* id, Object& object, Member connect) {
        m_linkQueue.push_back(CreateConnectCommand(id, object, connect));
    }

    /// Adds the parameter that `create(name)` returns, if the name is not empty and is referred to. False only when the
    /// model refuses it.
    template <class Create>
    bool ExposeProperty(const Core::CCharString& name, Create create) {
        const int flags = name.IsEmpty() ? 0 : GetExposure().GetParamExposure(name.GetString());
        if (flags == 0) return true;
        SpendOnProperty();
        return m_model.AddObject(name.GetString(), create(name.GetString()), flags);
    }

    /// Charges the load for a property that the model refers to, which a wrapper and its descriptor hold; a refusal
    /// stops the load after this element.
    void SpendOnProperty();

    /// These three apply an attribute, present or not, and expose the setting as a property of the element. The target
    /// must live until the model is disconnected. False only when the model refuses the property.
    bool ReadEnabledAttribute(Core::IEnable& target, const Attributes& attributes, const char* prefix = nullptr);
    bool ReadReverseAttribute(const Attributes& attributes, DataModel::IReverse& target, const char* prefix = nullptr);
    bool ReadRefreshTime(const Attributes& attributes, Core::IRefreshTime& target);
    /// Always true: a format that is invalid or unsafe only draws a warning.
    bool ReadValueFormat(const Attributes& attributes, DataModel::Objects::CParamValueToText& converter);

    /// Both create their collection and have the parser record the element's content.
    bool OnCollectionOpen(const Attributes& attributes);
    bool OnForEachOpen(const Attributes& attributes);
    /// Closes either element: if its open made a collection, that gets the item factory made from the content.
    bool CloseCollection(const ItemFactoryMaker& makeItemFactory);

private:
    using CCharString = Core::CCharString;
    using ConnectQueue = std::vector<std::unique_ptr<Core::TIReturnCommand<bool>>>;
    using OpenHandler = bool (CSkinModelFactory::*)(const Attributes&);
    using CloseHandler = bool (CSkinModelFactory::*)();

    template <class Object, class Member>
    auto CreateConnectCommand(const char* id, Object& object, Member connect) {
        using Command = typename TConnectCommandFor<Member>::Type;
        return std::make_unique<Command>(GetOutermostModel().GetObjects(), m_model, id, object, connect);
    }

    template <class Animation>
    bool ReadAnimation(const Attributes& attributes, Animation& animation) {
        constexpr int kKeepDuration = -1;
        const int duration = GetIntAttribute(attributes, "duration_ms", kKeepDuration);
        if (duration != kKeepDuration) animation.SetDuration(duration);
        const bool hasRefreshTime = ReadRefreshTime(attributes, animation);
        return ReadEnabledAttribute(animation, attributes) && hasRefreshTime;
    }

    void RegisterOpenHandler(const char* tag, OpenHandler handler);
    /// For an element that makes a model object, which spends the load's budget.
    void RegisterObjectHandler(const char* tag, OpenHandler handler, std::uint64_t weight);
    void RegisterCloseHandler(const char* tag, CloseHandler handler);
    /// A pass of the load, which goes on from the `spent` units of those before it.
    bool RunPass(const char* path, const char* message, void (CSkinModelFactory::*registerHandlers)(),
                 std::uint64_t spent);
    void ApplyRefreshTimes(const Attributes& attributes);
    bool EnterObjectsInOuterModel();
    void StoreObjectsInformation();

    void RegisterLinkPreParseHandlers();
    void RegisterObjectPreParseHandlers();
    bool PreParseCollectionClose(bool hasSources);

    /// Null, with the `error` logged, when the identifier is absent or empty.
    const char* ReadId(const Attributes& attributes, const char* error, const char* attribute = "id") const;
    bool ReadParamInfo(DataModel::Objects::IParamInfo& info, const Attributes& attributes,
                       const char* prefix = nullptr);
    static void ReadObjectInfo(const Attributes& attributes, DataModel::IObjectInfo& info,
                               const char* prefix = nullptr);
    bool ReadEnumeration(DataModel::Objects::IParamInfo& info, const Attributes& attributes, const CCharString& prefix);
    /// Reads the descriptor of a parameter, or the axes of a curve or surface.
    bool ReadDescriptor(DataModel::Objects::CParamInfo& info, const Attributes& attributes);
    bool ReadDescriptor(DataModel::Objects::CCurveInfo& info, const Attributes& attributes);
    bool ReadDescriptor(DataModel::Objects::CSurfaceInfo& info, const Attributes& attributes);
    /// Adds an object to the model and, when that succeeds, notes its "persistent" and "exposed" attributes.
    template <class Object>
    bool AddElementObject(const Attributes& attributes, std::unique_ptr<Object> object, int flags);
    template <class Object>
    bool AddFormulaObject(const Attributes& attributes, std::unique_ptr<typename Object::Formula> formula,
                          const char* idError, const char* formulaError,
                          int (ISkinModelExposure::*getFlags)(const char*) const);
    template <class Recorder>
    bool AddRecorder(const Attributes& attributes, std::unique_ptr<Recorder> owned, int flags,
                     const char* sourceAttribute);

    /// Queues the connection to the object that the attribute names; false when the attribute is absent.
    template <class Object, class Member>
    bool QueueInput(const Attributes& attributes, const char* attribute, Object& object, Member connect);

    bool OnParam(const Attributes& attributes);
    bool OnFormulaParam(const Attributes& attributes);
    bool OnParamAnimator(const Attributes& attributes);
    bool OnString(const Attributes& attributes);
    bool OnFunctionInvokeAction(const Attributes& attributes);
    bool OnCurve(const Attributes& attributes);
    bool OnFormulaCurve(const Attributes& attributes);
    bool OnFormulaSurface(const Attributes& attributes);
    bool OnCurveFromParamOverTime(const Attributes& attributes);
    bool OnSurfaceFromCurveOverTime(const Attributes& attributes);
    bool OnCurveValueParam(const Attributes& attributes);
    bool OnSurfaceValueParam(const Attributes& attributes);

    /// These log an error and fail unless both ends are given.
    bool ReadLinkEnds(const Attributes& attributes, CCharString& from, CCharString& to);
    bool ReadConnectionIds(const Attributes& attributes, CCharString& id1, CCharString& id2);
    bool CheckEnd(const CCharString& id, const char* noun, const char* attribute);
    /// Null when an end is missing.
    template <class Link, class... Arguments>
    Link* CreateSingleLink(const Attributes& attributes, Arguments&... arguments);
    template <class Link>
    bool QueueMultipleLinkConnections(const Attributes& attributes, Link& link);
    template <class Link>
    bool ReadMappingOptions(const Attributes& attributes, Link& link);
    template <class Link>
    bool ExposeMode(const Attributes& attributes, Link& link);

    bool OnParamLink(const Attributes& attributes);
    bool OnParamToStringLink(const Attributes& attributes);
    bool OnParamAnimatedLink(const Attributes& attributes);
    bool OnCurveLink(const Attributes& attributes);
    bool OnStringLink(const Attributes& attributes);
    bool OnParamConnection(const Attributes& attributes);
    bool OnParamMultiLink(const Attributes& attributes);
    bool OnCurveMultiLink(const Attributes& attributes);
    bool OnStringMultiLink(const Attributes& attributes);

    void CollectPersistentAndExposed(const Attributes& attributes);
    bool OnPersistentObjects(const Attributes& attributes);
    bool OnExposedObjects(const Attributes& attributes);
    template <class Collection>
    Collection& CreateCollection(const Attributes& attributes);
    bool OnCollectionClose();
    /// One pending collection serves both kinds, so the two closes are the same.
    bool OnForEachClose() { return OnCollectionClose(); }

    CParseLog m_log;
    CSkinParser& m_parser;
    ISkinModel& m_model;
    ISkinModel* m_outerModel;
    Containers::CNamedAttributes m_predefinedVariables;
    bool m_isPreParsed = false;
    std::uint64_t m_prePassSpent = 0;  ///< of the load's budget, by the pre-pass that the next parse goes on from
    bool m_isItem = false;

    ConnectQueue m_preLinkQueue;  // the sources of FOREACH elements
    std::vector<std::unique_ptr<Core::ICommand>> m_countQueue;
    ConnectQueue m_linkQueue;
    std::vector<CCharString> m_persistentIds;
    std::vector<CCharString> m_exposedIds;
    CSkinCollectionBase* m_pendingCollection = nullptr;  // whose content is being recorded
};

}  // namespace Quarn::SkinEngine
