#pragma once

#include <atomic>
#include <utility>

#include "QuarnExt/DXPlugin/Base/Com.h"

namespace QuarnExt::DXPlugin {

/// Keeps the module from being unloaded for as long as it lives. [any thread]
class CModuleLock {
public:
    CModuleLock() { Add(1); }
    CModuleLock(const CModuleLock&) = delete;
    CModuleLock& operator=(const CModuleLock&) = delete;
    ~CModuleLock() { Add(-1); }

    /// For locks whose lifetime the host decides.
    static void Add(int count);
    static bool IsHeld();
};

/// The identity and reference count of a COM object. It starts with one reference, which belongs to its creator, and
/// deletes itself with the last. Give it interfaces with `TComObject`.
class CUnknown {
public:
    /// With an `outer` object, the interfaces of this one share that object's identity and reference count.
    explicit CUnknown(IUnknown* outer = nullptr);
    virtual ~CUnknown() = default;

    /// The object's own `IUnknown`, which never delegates.
    IUnknown& GetInner() { return m_inner; }
    /// Where the interfaces delegate to: the outer object if there is one, else the inner.
    IUnknown& GetOwner() { return m_owner; }

protected:
    /// The interface with this id, without a new reference, or null. Overrides end by asking their base.
    virtual IUnknown* FindInterface(REFIID iid);
    virtual ULONG NonDelegatingAddRef();
    virtual ULONG NonDelegatingRelease();

    /// The one of the object's `Faces` that has this id, or null.
    template <class... Faces, class Object>
    static IUnknown* FindAmong(Object* object, REFIID iid) {
        IUnknown* found = nullptr;
        ((found = iid == __uuidof(Faces) ? static_cast<Faces*>(object) : found), ...);
        return found;
    }

private:
    class CInner final : public IUnknown {
    public:
        explicit CInner(CUnknown& object) : m_object(object) {}
        STDMETHODIMP QueryInterface(REFIID iid, void** face) override;
        STDMETHODIMP_(ULONG) AddRef() override { return m_object.NonDelegatingAddRef(); }
        STDMETHODIMP_(ULONG) Release() override { return m_object.NonDelegatingRelease(); }

    private:
        CUnknown& m_object;
    };

    CModuleLock m_moduleLock;
    CInner m_inner{*this};
    IUnknown& m_owner;
    std::atomic<ULONG> m_references = 1;
};

/// Adds COM interfaces to `Base`, a `CUnknown`, and implements their `IUnknown` part. The deriving class still decides
/// in `FindInterface` which of them it answers.
template <class Base, class... Faces>
class TComObject : public Base, public Faces... {
public:
    using Base::Base;

    STDMETHODIMP QueryInterface(REFIID iid, void** face) override { return this->GetOwner().QueryInterface(iid, face); }
    STDMETHODIMP_(ULONG) AddRef() override { return this->GetOwner().AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return this->GetOwner().Release(); }
};

/// A stand-alone object that answers exactly its `Faces`.
template <class... Faces>
class TSimpleComObject : public TComObject<CUnknown, Faces...> {
public:
    using TComObject<CUnknown, Faces...>::TComObject;

protected:
    IUnknown* FindInterface(REFIID iid) override {
        IUnknown* face = CUnknown::FindAmong<Faces...>(this, iid);
        return face ? face : CUnknown::FindInterface(iid);
    }
};

/// Hands a new object, with the one reference that it starts with, over to COM's way of owning.
template <class T>
TComPtr<T> AdoptComObject(std::unique_ptr<T> object) {
    TComPtr<T> adopted;
    *adopted.GetAddressOf() = object.release();
    return adopted;
}

/// Creates an object that has no outer one. Null when memory runs out.
template <class T, class... Args>
TComPtr<T> MakeComObject(Args&&... args) {
    return AdoptComObject(std::unique_ptr<T>(new (std::nothrow) T(std::forward<Args>(args)...)));
}

}  // namespace QuarnExt::DXPlugin
