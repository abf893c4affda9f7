#pragma once

#include <memory>

#include "Quarn/Core/Enable.h"
#include "Quarn/CoreUtilities/DestroyAdapter.h"
#include "Quarn/DataModel/DisconnectAndPause.h"
#include "Quarn/Math/HeldBytes.h"
#include "Quarn/Serialization/Serializable.h"
#include "Quarn/SkinEngine/Model/ModelObject.h"
#include "Quarn/SkinEngine/Model/SkinModelExposure.h"

namespace Quarn::System {
class IThreadInvoker;
class ITimerProvider;
}  // namespace Quarn::System

namespace Quarn::SkinEngine {

struct CSkinModelState;

/// Where the objects of one skin, model file or collection item live under their identifiers. It is enabled while it is
/// complete, and serialises the values of its persistent objects. [the model's thread]
class ISkinModel : public virtual Serialization::ISerializable, public virtual Core::IEnable {
public:
    virtual const char* GetId() const = 0;
    virtual void SetId(const char* id) = 0;

    /// Stand-ins for an object that is not connected yet, or no longer.
    virtual DataModel::IParam& GetNotFoundParam() = 0;
    virtual DataModel::ICurve& GetNotFoundCurve() = 0;
    virtual DataModel::IString& GetNotFoundString() = 0;
    virtual DataModel::ISurface& GetNotFoundSurface() = 0;
    virtual DataModel::Objects::IConstAction& GetNotFoundAction() = 0;

    /// Both run their commands on the model's thread. [any thread]
    virtual System::ITimerProvider& GetTimerProvider() const = 0;
    virtual System::IThreadInvoker& GetThreadInvoker() const = 0;

    /// Where the recorders of the model count what they hold, each with every copy of its past: a model's own, or
    /// that of the model it is an item of, so that all the recorders of an editor share one limit.
    virtual const std::shared_ptr<Math::CHeldBytesAccount>& GetHeldBytesAccount() const = 0;
    /// Before the model makes any recorder.
    virtual void SetHeldBytesAccount(std::shared_ptr<Math::CHeldBytesAccount> account) = 0;

    /// Registers a borrowed parameter, curve, surface, string, action or collection, with the sub-objects that the
    /// `EExposureFlag`s ask for. One that can be disconnected is disconnected with the model. False when one of the
    /// names is taken.
    template <class T>
    bool AddObject(const char* name, T& object, int flags = kExposeObject) {
        return Register(name, SModelObject(object), flags, nullptr);
    }

    /// The same for an object that the model is to own, which it does even after a failure. With no flags the object is
    /// destroyed at once.
    template <class T>
    bool AddObject(const char* name, std::unique_ptr<T> object, int flags = kExposeObject) {
        SModelObject description(*object);
        return Register(name, std::move(description), flags, CoreUtilities::MakeDestroyAdapter(std::move(object)));
    }

    /// Links and connections are disconnected with the model; links also pause while a state is restored.
    virtual void AddLink(Core::TOwnership<DataModel::IDisconnectAndPause> link) = 0;
    virtual void AddConnection(Core::TOwnership<Core::IDisconnect> connection) = 0;
    /// Owned objects are destroyed newest first. Null is allowed.
    virtual void AddOwnedObject(std::unique_ptr<Core::IDestroy> object) = 0;

    /// `AddOwnedObject` for an object of any type.
    template <class T>
    T& Adopt(std::unique_ptr<T> object) {
        T& adopted = *object;
        AddOwnedObject(CoreUtilities::MakeDestroyAdapter(std::move(object)));
        return adopted;
    }

    virtual ISkinModelExposure& GetExposure() = 0;

    /// Makes an object part of the saved state. Both fail for an unknown name and for one that is so already.
    virtual bool SetPersistent(const char* name, bool notifyModified) = 0;
    /// Offers an object to other models.
    virtual bool SetExposed(const char* name) = 0;

    virtual ISkinDynamicObjectsDictionary& GetObjects() = 0;
    virtual const ISkinDynamicObjectsDictionary& GetObjects() const = 0;
    virtual const ISkinDynamicObjectsDictionary& GetPersistentObjects() const = 0;
    virtual const ISkinDynamicObjectsDictionary& GetExposedObjects() const = 0;

    /// Forgets the name; the object itself stays alive.
    virtual void RemoveObject(const char* name) = 0;

    /// Fires for every change of a persistent object.
    virtual Core::IEventProvider& GetStateChangedEvent() const = 0;
    /// Fires after that, for the objects that were made persistent with `notifyModified`.
    virtual Core::IEventProvider& GetStateModifiedEvent() const = 0;

    /// What the persistent objects hold. After a restore that a budget refused in part, also what that state held and
    /// the model could not take: the stored counts of the collections that could not grow, until their counts change,
    /// and the stored values of objects that were never built. Saving then loses nothing that nobody changed.
    virtual void SaveState(CSkinModelState& state) const = 0;
    /// Collection counts come first. Writable parameters, curves and strings that the state does not mention return to
    /// their defaults, so an empty state resets the model.
    virtual void RestoreState(const CSkinModelState& state) = 0;

    /// Declares that something in this model points at the entry's object. Should that belong to a collection item, it
    /// then outlasts the item's removal until this model is disconnected.
    virtual void Retain(Runtime::IDynamicObject& entry) = 0;
    /// Shared with every model that retains one of this model's objects.
    virtual std::shared_ptr<const void> GetUseToken() const = 0;
    /// Takes over a removed and disconnected collection item, which owns `itemModel`. It is destroyed by a call posted
    /// to the model's thread once nothing retains its objects, so even an item that removed itself returns safely.
    virtual void Retire(std::unique_ptr<Core::IDestroy> item, const ISkinModel& itemModel) = 0;

protected:
    /// `owner` is null for a borrowed object.
    virtual bool Register(const char* name, SModelObject object, int flags, std::unique_ptr<Core::IDestroy> owner) = 0;
};

/// Gives the model a wrapper that has no name in it.
template <std::derived_from<DataModel::IConstParamWrapper> Wrapper>
Wrapper& AdoptCaptureObjectWrapper(ISkinModel& model, std::unique_ptr<Wrapper> wrapper) {
    return model.Adopt(std::move(wrapper));
}

/// Removes from `target` the objects of `source`, but not others that go by the same names there.
void RemoveModelObjects(const ISkinModel& source, ISkinModel& target);

}  // namespace Quarn::SkinEngine
