#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>

namespace Quarn::Runtime {

/// Creates objects from ids. Classes and interfaces alike state theirs as `static constexpr const char* kTypeId`.
class IObjectFactory {
public:
    /// A new object of the class, as the address of the asked interface; null for an unknown pair of ids.
    /// The caller owns the object; `Create` says so in its type.
    virtual void* CreateObject(const char* classId, const char* interfaceId) const = 0;
    void* CreateObject(const char* typeId) const { return CreateObject(typeId, typeId); }
    virtual ~IObjectFactory() = default;

    template <class I>
    std::unique_ptr<I> Create(const char* classId) const {
        return std::unique_ptr<I>(static_cast<I*>(CreateObject(classId, I::kTypeId)));
    }
};

/// The process-wide registry of factories. Static initialisers fill it; afterwards any thread may read it.
class CObjectsFactory : public IObjectFactory {
public:
    static CObjectsFactory& GetInstance();

    /// False when the pair is registered already: the first factory stays. The factory is not owned.
    bool Register(const char* classId, const char* interfaceId, const IObjectFactory& factory);

    using IObjectFactory::CreateObject;
    void* CreateObject(const char* classId, const char* interfaceId) const override;

private:
    std::unordered_map<std::string, const IObjectFactory*> m_factories;
};

/// Creates default-constructed objects of class C, seen through I.
template <class C, class I = C>
class TObjectFactory : public IObjectFactory {
public:
    static const IObjectFactory& GetInstance() {
        static const TObjectFactory instance;
        return instance;
    }

    using IObjectFactory::CreateObject;
    void* CreateObject(const char* classId, const char* interfaceId) const override {
        if (std::strcmp(classId, C::kTypeId) != 0 || std::strcmp(interfaceId, I::kTypeId) != 0) return nullptr;
        return static_cast<I*>(new C());
    }
};

/// Registers C under I when the module loads. Instantiate it explicitly, in one source file:
/// `template struct Quarn::Runtime::TStaticFactory<CConstant, IConstant>;`, or name its `registered` member there.
template <class C, class I = C>
struct TStaticFactory {
    static inline const bool registered =
        CObjectsFactory::GetInstance().Register(C::kTypeId, I::kTypeId, TObjectFactory<C, I>::GetInstance());
};

/// Registers each class twice when the module loads: under its own id, and under that of I. It is enough that a source
/// file holds a call; the call need not run.
template <class I, class... C>
constexpr void RegisterClasses() {
    (static_cast<void>(&TStaticFactory<C>::registered), ...);
    (static_cast<void>(&TStaticFactory<C, I>::registered), ...);
}

}  // namespace Quarn::Runtime
