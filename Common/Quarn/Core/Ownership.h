#pragma once

#include <concepts>
#include <memory>
#include <type_traits>
#include <utility>

namespace Quarn::Core {

/// A handle through which an object of any type can be deleted.
class IDestroy {
public:
    virtual ~IDestroy() = default;
};

/// Holds an object of a type that the caller knows by other means.
class IVoid : public virtual IDestroy {
public:
    virtual void* GetObject() = 0;
    virtual const void* GetConstObject() const = 0;
};

/// A pointer, possibly null, that either owns its object or only refers to it.
template <class T>
class TOwnership : public IVoid {
public:
    TOwnership() = default;
    TOwnership(T* object, bool owned) : m_object(object), m_owned(owned) {}
    /// Borrows the object.
    explicit TOwnership(T& object) : m_object(&object) {}
    /// Owns the object.
    template <class U>
    requires std::convertible_to<U*, T*> TOwnership(std::unique_ptr<U> object)
        : m_object(object.release()), m_owned(true) {}

    TOwnership(TOwnership&& other) noexcept { Swap(other); }
    template <class U>
    requires(!std::same_as<U, T> && std::convertible_to<U*, T*>) TOwnership(TOwnership<U>&& other)
        : m_object(other.Get()), m_owned(other.IsOwned()) {
        other.Disown();
        other.Reset();
    }

    /// The previous object, if owned, is deleted after the new one is in place, and not at all if it is the new one.
    TOwnership& operator=(TOwnership&& other) noexcept {
        TOwnership previous(std::move(other));
        Swap(previous);
        if (previous.m_object == m_object) m_owned |= std::exchange(previous.m_owned, false);
        return *this;
    }

    ~TOwnership() override {
        if (m_owned) delete m_object;
    }

    T* Get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    bool IsOwned() const { return m_owned; }

    void Reset(T* object = nullptr, bool owned = false) { *this = TOwnership(object, owned); }

    /// Clears the owned flag and goes on referring to the object: deleting it is now somebody else's duty.
    T* Disown() {
        m_owned = false;
        return m_object;
    }

    void* GetObject() override { return const_cast<std::remove_const_t<T>*>(m_object); }
    const void* GetConstObject() const override { return m_object; }

private:
    void Swap(TOwnership& other) noexcept {
        std::swap(m_object, other.m_object);
        std::swap(m_owned, other.m_owned);
    }

    T* m_object = nullptr;
    bool m_owned = false;
};

/// A copy made by the object's own `Clone`.
template <class T>
std::unique_ptr<T> CloneOf(const T& object) {
    return std::unique_ptr<T>(object.Clone());
}

/// An ownership whose copies own a clone of the object, whether or not the original owns it.
template <class T>
class TOwnershipWithClone : public TOwnership<T> {
public:
    using TOwnership<T>::TOwnership;
    TOwnershipWithClone() = default;
    TOwnershipWithClone(TOwnership<T>&& other) noexcept : TOwnership<T>(std::move(other)) {}
    TOwnershipWithClone(TOwnershipWithClone&& other) noexcept : TOwnership<T>(std::move(other)) {}
    TOwnershipWithClone(const TOwnershipWithClone& other) : TOwnership<T>(other ? CloneOf(*other) : nullptr) {}

    TOwnershipWithClone& operator=(TOwnershipWithClone other) noexcept {
        TOwnership<T>::operator=(std::move(other));
        return *this;
    }
};

/// A base class that holds a `T`, so that it is built before the bases that follow and destroyed after them.
/// `N` tells apart several holders of one type.
template <class T, int N = 0>
class THolder {
public:
    template <class... A>
    explicit THolder(A&&... arguments) : m_held(std::forward<A>(arguments)...) {}
    virtual ~THolder() = default;

    T& GetHeld() { return m_held; }
    const T& GetHeld() const { return m_held; }

private:
    T m_held;
};

/// A holder whose object is built from references to others.
template <class T, int N = 0>
class TRefHolder : public THolder<T, N> {
public:
    using THolder<T, N>::THolder;
};

}  // namespace Quarn::Core
