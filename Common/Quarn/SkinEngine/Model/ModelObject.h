#pragma once

#include <concepts>
#include <memory>
#include <type_traits>

#include "Quarn/DataModel/CaptureObject.h"
#include "Quarn/DataModel/Collection.h"
#include "Quarn/DataModel/Objects/Action.h"
#include "Quarn/DataModel/Objects/CaptureParam.h"
#include "Quarn/DataModel/Proxies/Proxy.h"
#include "Quarn/SkinEngine/Model/ObjectsDictionary.h"

// A dictionary holds a model object as an entry: a dynamic object whose children are the object's faces.
namespace Quarn::SkinEngine {

class ISkinModel;

/// The name under which an entry holds a face. It is also what messages call that kind of object.
template <class Face>
inline constexpr std::nullptr_t kTypeKey = nullptr;

// clang-format off
template <> inline constexpr const char* kTypeKey<DataModel::IParam> = "parameter";
template <> inline constexpr const char* kTypeKey<DataModel::IConstParam> = "read only parameter";
template <> inline constexpr const char* kTypeKey<DataModel::ICurve> = "curve";
template <> inline constexpr const char* kTypeKey<DataModel::IConstCurve> = "read only curve";
template <> inline constexpr const char* kTypeKey<DataModel::ISurface> = "surface";
template <> inline constexpr const char* kTypeKey<DataModel::IConstSurface> = "read only surface";
template <> inline constexpr const char* kTypeKey<DataModel::IString> = "string";
template <> inline constexpr const char* kTypeKey<DataModel::IConstString> = "read only string";
template <> inline constexpr const char* kTypeKey<DataModel::ICollection> = "collection";
template <> inline constexpr const char* kTypeKey<DataModel::IConstCollection> = "read only collection";
template <> inline constexpr const char* kTypeKey<DataModel::Objects::IConstParamInfo> = "parameter info";
template <> inline constexpr const char* kTypeKey<DataModel::Objects::IConstAction> = "action";
template <> inline constexpr const char* kTypeKey<Core::IValueChangedEventProvider> = "value";
template <> inline constexpr const char* kTypeKey<Core::IRefreshTime> = "refresh time";
/// The model in which the object lives.
template <> inline constexpr const char* kTypeKey<ISkinModel> = "model";
// clang-format on

/// An interface that has a type key, with or without `const`.
template <class Face>
concept ModelFace = !std::is_null_pointer_v<decltype(kTypeKey<std::remove_const_t<Face>>)>;

/// The entry borrows the face.
template <ModelFace Face>
void AddFace(Runtime::CDynamicObject& entry, std::type_identity_t<Face>& face) {
    entry.AddObject(std::make_unique<Core::TOwnership<Face>>(face), kTypeKey<std::remove_const_t<Face>>);
}

/// An entry with a single, borrowed face.
template <ModelFace Face>
std::unique_ptr<Runtime::CDynamicObject> CreateEntry(std::type_identity_t<Face>& face) {
    auto entry = std::make_unique<Runtime::CDynamicObject>();
    AddFace<Face>(*entry, face);
    return entry;
}

/// Null when the entry lacks the face.
template <ModelFace Face>
Face* GetFace(Runtime::IDynamicObject& entry) {
    return static_cast<Face*>(entry.GetObject(kTypeKey<std::remove_const_t<Face>>));
}

/// `FindModelObject` by type key.
void* FindModelFace(const char* id, const ISkinDynamicObjectsDictionary& dictionary, const char* typeKey);

/// Null, with an error in the dictionary's log, when the identifier is unknown or names another kind of object.
template <ModelFace Face>
Face* FindModelObject(const char* id, const ISkinDynamicObjectsDictionary& dictionary) {
    return static_cast<Face*>(FindModelFace(id, dictionary, kTypeKey<std::remove_const_t<Face>>));
}

/// What a model needs to know of an object that is added to it. All of it follows from the static type, so an object
/// that is handed over as a read-only interface is read-only in the model.
struct SModelObject {
    template <class T>
    requires(!std::is_const_v<T>) explicit SModelObject(T& object) {
        using namespace DataModel;
        AddFaces<Core::IValueChangedEventProvider, IConstParam, IParam, IConstCurve, ICurve, IConstSurface, ISurface,
                 IConstString, IString, Objects::IConstAction, IConstCollection, ICollection>(object);

        constexpr bool kIsProxy = std::derived_from<T, IProxyValueUpdate>;
        if constexpr (kIsProxy && std::derived_from<T, Core::IRefreshTime>) {
            AddFaces<Core::IRefreshTime>(object);
        } else if constexpr (kIsProxy) {
            proxy = &object;
        }
        if constexpr (std::derived_from<T, Core::IDisconnect>) connection = &object;
        if constexpr (std::derived_from<T, Objects::CCaptureParam>) writableInfo = &object.EditInfo();
    }

    std::unique_ptr<Runtime::CDynamicObject> entry = std::make_unique<Runtime::CDynamicObject>();
    Core::IDisconnect* connection = nullptr;
    DataModel::IProxyValueUpdate* proxy = nullptr;  ///< unless a timer updates it
    DataModel::Objects::IParamInfo* writableInfo = nullptr;

private:
    template <class... Faces, class T>
    void AddFaces(T& object) {
        static_assert((std::derived_from<T, Faces> || ...), "not a model object");
        (AddFaceIfImplemented<Faces>(object), ...);
    }

    template <class Face, class T>
    void AddFaceIfImplemented(T& object) {
        if constexpr (std::derived_from<T, Face>) AddFace<Face>(*entry, object);
    }
};

}  // namespace Quarn::SkinEngine
