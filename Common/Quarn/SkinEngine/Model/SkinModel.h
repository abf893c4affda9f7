#pragma once

#include <cstdint>
#include <set>
#include <unordered_map>
#include <vector>

#include "Quarn/Core/ScopedListener.h"
#include "Quarn/DataModel/Objects/CaptureFunction.h"
#include "Quarn/DataModel/Objects/CaptureString.h"
#include "Quarn/SkinEngine/Model/ISkinModel.h"
#include "Quarn/SkinEngine/Model/SkinModelState.h"
#include "Quarn/System/ScopedPoster.h"

namespace Quarn::SkinEngine {

class CSkinModel : public Core::CEnable, public virtual ISkinModel {
public:
    using CState = CSkinModelState;

    /// All three are borrowed. The log, which may be null, is that of `GetObjects`.
    CSkinModel(System::ITimerProvider& timerProvider, System::IThreadInvoker& threadInvoker,
               Core::IMessageLog* log = nullptr);
    ~CSkinModel() override;

    /// Disables the model and cuts its objects loose from each other and from everything outside.
    void Disconnect();
    /// Disconnects, then destroys every object. The id and the exposure stay.
    void Clear();

    const char* GetId() const override { return m_id.GetString(); }
    void SetId(const char* id) override { m_id = id; }

    DataModel::IParam& GetNotFoundParam() override { return m_notFoundParam; }
    DataModel::ICurve& GetNotFoundCurve() override { return m_notFoundCurve; }
    DataModel::IString& GetNotFoundString() override { return m_notFoundString; }
    DataModel::ISurface& GetNotFoundSurface() override { return m_notFoundSurface; }
    DataModel::Objects::IConstAction& GetNotFoundAction() override { return m_notFoundAction; }

    System::ITimerProvider& GetTimerProvider() const override { return m_timerProvider; }
    System::IThreadInvoker& GetThreadInvoker() const override { return m_threadInvoker; }
    const std::shared_ptr<Math::CHeldBytesAccount>& GetHeldBytesAccount() const override { return m_heldBytes; }
    void SetHeldBytesAccount(std::shared_ptr<Math::CHeldBytesAccount> account) override {
        m_heldBytes = std::move(account);
    }

    void AddLink(Core::TOwnership<DataModel::IDisconnectAndPause> link) override;
    void AddConnection(Core::TOwnership<Core::IDisconnect> connection) override;
    void AddOwnedObject(std::unique_ptr<Core::IDestroy> object) override;

    ISkinModelExposure& GetExposure() override { return m_exposure; }
    bool SetPersistent(const char* name, bool notifyModified) override;
    bool SetExposed(const char* name) override;

    ISkinDynamicObjectsDictionary& GetObjects() override { return m_objects; }
    const ISkinDynamicObjectsDictionary& GetObjects() const override { return m_objects; }
    const ISkinDynamicObjectsDictionary& GetPersistentObjects() const override { return m_persistentObjects; }
    const ISkinDynamicObjectsDictionary& GetExposedObjects() const override { return m_exposedObjects; }
    void RemoveObject(const char* name) override;

    Core::IEventProvider& GetStateChangedEvent() const override { return m_stateChanged; }
    Core::IEventProvider& GetStateModifiedEvent() const override { return m_stateModified; }

    void SaveState(CState& state) const override;
    void RestoreState(const CState& state) override;
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    /// Leaves the model as it is unless the whole state can be read.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    void Retain(Runtime::IDynamicObject& entry) override;
    std::shared_ptr<const void> GetUseToken() const override { return m_useToken; }
    void Retire(std::unique_ptr<Core::IDestroy> item, const ISkinModel& itemModel) override;

protected:
    bool Register(const char* name, SModelObject object, int flags, std::unique_ptr<Core::IDestroy> owner) override;

private:
    using Name = Core::CCharString;

    /// What the last restored state held that the model could not take because a budget refused some of it: the
    /// stored counts of the collections whose growth was refused, each until its collection's count changes (the user
    /// or a link sets one that can be built) or its name is removed, and the stored values of objects that were never
    /// built. An object of such a name that is made persistent later, whoever builds it, takes its stored values then;
    /// should the growth that built it be refused, they are held again. Saving writes the counts in place of the
    /// model's and the values beside its own. Each restore replaces it, and leaves it empty unless a budget refuses
    /// some of that one too; `Disconnect` empties it, as a new skin does. Saving and restoring, and so this, are on
    /// the model's thread. [the model's thread]
    struct SHeldBack {
        struct SCount {
            int stored = 0;
            bool isChanged = false;
            Core::CScopedListener changed;
        };
        /// Where the values stored for a name stand in `unbuilt`, the last of each list, if any.
        struct SUnbuilt {
            static constexpr std::size_t kNone = SIZE_MAX;
            std::size_t param = kNone;
            std::size_t curve = kNone;
            std::size_t surface = kNone;
            std::size_t string = kNone;
            std::size_t count = kNone;
            /// While the object that took them lives.
            bool isGiven = false;
        };
        std::unordered_map<Name, SCount> counts;  // by the collection's name
        CState unbuilt;                           // counts under the name of their collection and `kCountSuffix`
        std::unordered_map<Name, SUnbuilt> unbuiltNames;  // the objects', a collection's for its count

        void Clear() {
            counts.clear();
            unbuilt.Clear();
            unbuiltNames.clear();
        }
    };

    struct SRetiredItem {
        std::unique_ptr<Core::IDestroy> item;
        std::weak_ptr<const void> useToken;
    };

    void PrepareNotFoundObjects();
    bool AddEntry(const Name& name, std::unique_ptr<Runtime::CDynamicObject> entry);
    bool RegisterInfo(const Name& name, const DataModel::Objects::IConstParamInfo& info);
    bool RegisterParamInfo(const Name& name, const DataModel::IConstParam& param);
    bool RegisterCurveInfo(const Name& name, const DataModel::IConstCurve& curve);
    bool RegisterSurfaceInfo(const Name& name, const DataModel::IConstSurface& surface);
    bool RegisterParamValues(const Name& name, const DataModel::Objects::IConstParamInfo& info, int flags);
    bool RegisterWritableParamValues(const Name& name, DataModel::Objects::IParamInfo& info, int flags);
    template <class Wrapper>
    bool RegisterValue(const Name& name, std::unique_ptr<Wrapper> wrapper);

    /// Keeps, after a restore that a budget refused, the counts stored for the collections whose growth it refused, by
    /// name, and the stored values that found no object.
    void HoldBack(const std::vector<std::pair<Name, int>>& refusedCounts, CState unbuilt);
    /// Keeps the count stored for a collection whose growth was refused, until the collection's count changes.
    void HoldCount(const Name& name, DataModel::ICollection& collection, int stored);
    /// Gives an object that has just been made persistent what was held back for its name, with no change to tell of.
    void GiveHeldBack(const Name& name, Runtime::IDynamicObject& entry);
    /// Holds back again what an object took, should it go with a growth that was refused.
    void TakeBackGiven(const Name& name);
    int GetSavedCount(const Name& name, const DataModel::IConstCollection& collection) const;
    void SaveUnbuilt(CState& state) const;
    void SetLinksPaused(bool paused);
    void DestroyUnusedItems();

    System::ITimerProvider& m_timerProvider;
    System::IThreadInvoker& m_threadInvoker;
    // What all the recorders of an editor may hold: the goal of a load, less what the count misses of the allocator's
    // own bytes.
    static constexpr std::size_t kHeldBytesLimit = 96'000'000;
    std::shared_ptr<Math::CHeldBytesAccount> m_heldBytes = std::make_shared<Math::CHeldBytesAccount>(kHeldBytesLimit);
    Name m_id;
    CSkinModelExposure m_exposure;

    DataModel::Objects::CCaptureParam m_notFoundParam;
    DataModel::Objects::CCaptureCurve m_notFoundCurve;
    DataModel::Objects::CCaptureSurface m_notFoundSurface;
    DataModel::Objects::CCaptureString m_notFoundString;
    DataModel::Objects::CAction m_notFoundAction;

    std::vector<std::unique_ptr<Core::IDestroy>> m_ownedObjects;  // oldest first
    std::vector<DataModel::IDisconnectAndPause*> m_links;
    std::vector<Core::IDisconnect*> m_connections;
    std::vector<DataModel::IProxyValueUpdate*> m_proxies;

    CDynamicObjectsDictionary m_objects;
    CDynamicObjectsDictionary m_persistentObjects;
    CDynamicObjectsDictionary m_exposedObjects;

    mutable Core::CEventProvider m_stateChanged;
    mutable Core::CEventProvider m_stateModified;
    std::unordered_map<Name, Core::CScopedListener> m_stateListeners;
    SHeldBack m_heldBack;

    const std::shared_ptr<const void> m_useToken = std::make_shared<char>();
    std::set<std::shared_ptr<const void>> m_retainedModels;
    std::vector<SRetiredItem> m_retiredItems;
    bool m_isCleanUpDue = false;
    System::CScopedPoster m_poster;
};

}  // namespace Quarn::SkinEngine
