/*
 * Separates reading from writing, so that a function can ask for just the access it needs. Virtual
 * inheritance gives a class that combines several faces a single `GetCount`.
 */
#pragma once

// The faces through which indexed lists cross class boundaries. Indexes are never checked.

namespace Quarn::Containers {

class IConstCount {
public:
    virtual int GetCount() const = 0;
    virtual ~IConstCount() = default;
};

class ICount : public virtual IConstCount {
public:
    virtual void SetCount(int count) = 0;
};

template <class I>
class IConstVector : public virtual IConstCount {
public:
    virtual const I* GetAt(int index) const = 0;
};

// The `using` keeps the const `GetAt` visible, which the overload declared here would otherwise
// hide.
template <class I>
class IVector : public virtual IConstVector<I> {
public:
    using IConstVector<I>::GetAt;
    virtual I* GetAt(int index) = 0;
};

template <class V>
class IConstValueVector : public virtual IConstCount {
public:
    virtual V GetValue(int index) const = 0;
};

template <class V>
class IValueVector : public virtual IConstValueVector<V> {
public:
    virtual void SetValue(int index, V value) = 0;
};

}  // namespace Quarn::Containers
