#pragma once

#include <memory>
#include <type_traits>
#include <vector>

#include "Quarn/Containers/Vector.h"
#include "Quarn/Core/CharString.h"
#include "Quarn/Core/DynamicVector.h"
#include "Quarn/Core/Ownership.h"

namespace Quarn::CoreUtilities {

/// Holds objects of class `C` by value and shows them as `I`. Resizing the vector may move or rebuild them.
template <class C, class I, class Vector = Core::TDynamicVector<C>>
class TDynamicCollection : public virtual Containers::IVector<I> {
public:
    explicit TDynamicCollection(int count = 0) : m_elements(count) {}

    int GetCount() const override { return m_elements.GetSize(); }
    const I* GetAt(int index) const override { return &m_elements[index]; }
    I* GetAt(int index) override { return &m_elements[index]; }

    Vector& GetVector() { return m_elements; }
    const Vector& GetVector() const { return m_elements; }

    /// Takes the source's count, then has each element copy itself from the source's with its own `CopyFrom`.
    template <class S>
    void CopyFrom(const Containers::IConstVector<S>& source) {
        m_elements.SetSize(source.GetCount(), true);
        for (int i = 0; i < GetCount(); ++i) m_elements[i].CopyFrom(*source.GetAt(i));
    }

private:
    Vector m_elements;
};

/// Owns a fixed number of objects of class `C`, which never move, and shows them as `I`.
template <class C, class I>
class TCollection : public virtual Containers::IVector<I> {
public:
    /// The elements are copies of the table's entries, or default-constructed without a table.
    explicit TCollection(int count = 0, const C* table = nullptr) {
        for (int i = 0; i < count; ++i) {
            m_elements.push_back(table ? std::make_unique<C>(table[i]) : std::make_unique<C>());
        }
    }

    int GetCount() const override { return static_cast<int>(m_elements.size()); }
    const I* GetAt(int index) const override { return m_elements[index].get(); }
    I* GetAt(int index) override { return m_elements[index].get(); }

    C& operator[](int index) { return *m_elements[index]; }
    const C& operator[](int index) const { return *m_elements[index]; }

private:
    std::vector<std::unique_ptr<C>> m_elements;
};

/// A value vector of cloneable objects. An entry is valid once it has been set; a copy of the vector owns clones.
template <class T>
class TPointersValueVector : public virtual Containers::IValueVector<const T&> {
public:
    explicit TPointersValueVector(int count = 0) : m_entries(count) {}

    int GetCount() const override { return static_cast<int>(m_entries.size()); }
    const T& GetValue(int index) const override { return *m_entries[index]; }
    /// Stores a clone, which the vector owns.
    void SetValue(int index, const T& value) override { m_entries[index] = Core::CloneOf(value); }
    /// Lists the object itself, which stays the caller's.
    void SetPointer(int index, const T* object) { m_entries[index].Reset(object, false); }

private:
    std::vector<Core::TOwnershipWithClone<const T>> m_entries;
};

/// A value vector of `V` whose elements are stored as `S`: C strings as `CCharString`.
template <class V, class S = V>
class TValueVector : public virtual Containers::IValueVector<V> {
public:
    explicit TValueVector(int count = 0) : m_elements(count) {}

    int GetCount() const override { return m_elements.GetSize(); }
    V GetValue(int index) const override {
        if constexpr (std::is_same_v<S, Core::CCharString>) {
            return m_elements[index].GetString();
        } else {
            return m_elements[index];
        }
    }
    void SetValue(int index, V value) override { m_elements[index] = value; }

    Core::TDynamicVector<S>& GetVector() { return m_elements; }

private:
    Core::TDynamicVector<S> m_elements;
};

}  // namespace Quarn::CoreUtilities
