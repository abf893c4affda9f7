#pragma once

#include <cstring>
#include <memory>
#include <type_traits>

#include "Quarn/Core/EventProvider.h"
#include "Quarn/Core/Ownership.h"

namespace Quarn::Core {

class IValueChangedEventProvider {
public:
    /// Fires after the new value is stored.
    virtual IEventProvider& GetValueChangedEvent() const = 0;
    virtual ~IValueChangedEventProvider() = default;
};

template <class T>
class TIConstValue : public virtual IValueChangedEventProvider {
public:
    virtual T GetValue() const = 0;
};

template <class T>
class TIValue : public virtual TIConstValue<T> {
public:
    virtual void SetValue(T value) = 0;
};

/// How a value of type `T` is kept, compared and copied. Plain values are kept as they are.
template <class T>
class TValueStorage {
public:
    using Copy = T;

    T Get() const { return m_value; }
    bool Equals(T value) const { return value == m_value; }
    void Set(T value) { m_value = value; }
    Copy CreateCopy() const { return m_value; }

private:
    T m_value{};
};

/// A text is kept as a copy; null is a value of its own, different from the empty text.
template <>
class TValueStorage<const char*> {
public:
    using Copy = std::unique_ptr<char[]>;

    const char* Get() const { return m_text.get(); }
    bool Equals(const char* text) const { return text && m_text ? std::strcmp(text, Get()) == 0 : text == Get(); }
    void Set(const char* text) { m_text = CopyOf(text); }
    Copy CreateCopy() const { return CopyOf(Get()); }

private:
    static Copy CopyOf(const char* text) {
        if (!text) return nullptr;
        auto copy = std::make_unique<char[]>(std::strlen(text) + 1);
        std::strcpy(copy.get(), text);
        return copy;
    }

    Copy m_text;
};

/// An object is kept as a clone and equals no other. `Get` is valid only after a `Set`.
template <class T>
class TValueStorage<const T&> {
public:
    using Copy = std::unique_ptr<T>;

    const T& Get() const { return *m_object; }
    bool Equals(const T&) const { return false; }
    void Set(const T& object) { m_object = CloneOf(object); }
    Copy CreateCopy() const { return m_object ? CloneOf(*m_object) : nullptr; }

private:
    Copy m_object;
};

/// An independent copy of a value: `unique_ptr<char[]>` for a text, `unique_ptr<X>` for `const X&`.
template <class T>
using TValueCopy = typename TValueStorage<T>::Copy;

template <class T>
class TIConstValueFactory : public virtual IValueChangedEventProvider {
public:
    /// Null when there is no value.
    virtual TValueCopy<T> CreateValue() const = 0;
};

template <class T>
class TIValueFactory : public virtual TIConstValueFactory<T> {
public:
    virtual void SetValue(T value) = 0;
};

/// A value that notifies when it changes. A NaN or an object always counts as a change.
template <class T, class Provider = CEventProvider>
class TValue : public virtual TIValue<T> {
public:
    TValue() = default;
    explicit TValue(T value) { m_value.Set(value); }

    T GetValue() const override { return m_value.Get(); }

    void SetValue(T value) override {
        if (m_value.Equals(value)) return;
        m_value.Set(value);
        m_changed.Notify();
    }

    IEventProvider& GetValueChangedEvent() const override { return m_changed; }

protected:
    TValueStorage<T> m_value;
    mutable Provider m_changed;
};

/// A text or object value that also hands out copies.
template <class T, class Provider = CEventProvider>
class TValueFactory : public TValue<T, Provider>, public virtual TIValueFactory<T> {
public:
    using TValue<T, Provider>::TValue;

    TValueCopy<T> CreateValue() const override { return this->m_value.CreateCopy(); }
    void SetValue(T value) override { TValue<T, Provider>::SetValue(value); }
};

}  // namespace Quarn::Core
