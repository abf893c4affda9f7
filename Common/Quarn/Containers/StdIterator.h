/*
 * Drives standard containers through the `First`, `IsDone`, `Next` protocol. `TStdIteratorBase`
 * holds the container and a position, with the container's end as the done state. The derived
 * iterators add only access to the element, which a stateless converter or adapter turns into the
 * pointer or value that the face returns.
 */
#pragma once

#include <iterator>
#include <type_traits>

#include "Quarn/Containers/Iterator.h"
#include "Quarn/Core/CharString.h"

// The iterator faces over standard containers, which they borrow.

namespace Quarn::Containers {

/// Finds the `I` that an element is, or that it leads to through pointers and ownerships.
template <class I>
struct TElementConverter {
    template <class Element>
    I* operator()(Element& element) const {
        // Each step that does not fit removes one level of indirection. For a
        // `std::unique_ptr<Derived>` the first call dereferences it, and the second finds that
        // `Derived*` converts to `I*`. A null on the way gives a null result, so an element can be
        // null though the iterator is not done.
        if constexpr (std::is_convertible_v<Element*, I*>) {
            return &element;
        } else {
            return element ? (*this)(*element) : nullptr;
        }
    }
};

/// The key of an entry of a map keyed by text.
struct CFirstAdapt {
    // The `const` in the pair type matches the map's own entries. Without it the argument would
    // not match the template.
    template <class Value>
    const char* operator()(const std::pair<const Core::CCharString, Value>& entry) const {
        return entry.first.GetString();
    }
};

/// The text that an entry of a map holds.
struct CSecondAdapt {
    template <class Key>
    const char* operator()(const std::pair<Key, Core::CCharString>& entry) const {
        return entry.second.GetString();
    }
};

template <class Face, class Container>
class TStdIteratorBase : public virtual Face {
public:
    // Starting at the end makes a new iterator done until `First` is called.
    explicit TStdIteratorBase(Container& container) : m_container(container), m_position(container.end()) {}

    bool IsDone() const override { return m_position == m_container.end(); }
    void SetDone() override { m_position = m_container.end(); }
    void First() override { m_position = m_container.begin(); }
    void Next() override {
        // Stepping a standard iterator past the end is undefined, hence the check.
        if (!IsDone()) ++m_position;
    }

protected:
    Container& m_container;
    // A `const_iterator` when `Container` is const, otherwise an `iterator`.
    decltype(std::declval<Container&>().begin()) m_position;
};

template <class I, class Container, class Converter = TElementConverter<const I>>
class TStdConstIterator : public TStdIteratorBase<IConstIterator<I>, const Container> {
public:
    using TStdIteratorBase<IConstIterator<I>, const Container>::TStdIteratorBase;

    const I* GetCurrent() const override { return Converter()(*this->m_position); }
};

template <class I, class Container, class Converter = TElementConverter<I>>
class TStdIterator : public TStdIteratorBase<IIterator<I>, Container> {
public:
    using TStdIteratorBase<IIterator<I>, Container>::TStdIteratorBase;

    const I* GetCurrent() const override { return Converter()(*this->m_position); }
    I* GetCurrent() override { return Converter()(*this->m_position); }
};

template <class I, class Container, class Converter = TElementConverter<I>>
class TStd2WaysIterator : public TStdIterator<I, Container, Converter>, public virtual I2WaysIterator<I> {
public:
    using TStdIterator<I, Container, Converter>::TStdIterator;
    using TStdIterator<I, Container, Converter>::GetCurrent;

    void Last() override {
        // Steps back from the end, which needs a bidirectional container. An empty one stays done.
        this->SetDone();
        if (!this->m_container.empty()) --this->m_position;
    }

    void Previous() override {
        // The end doubles as the state before the first element. With two elements the position
        // goes from 1 to 0, then to the end, where the second check keeps it on further calls.
        if (this->m_position == this->m_container.begin()) this->SetDone();
        if (!this->IsDone()) --this->m_position;
    }
};

template <class V, class Container, class Adapter>
class TStdConstValueIterator : public TStdIteratorBase<IConstValueIterator<V>, const Container> {
public:
    using TStdIteratorBase<IConstValueIterator<V>, const Container>::TStdIteratorBase;

    V GetValue() const override { return Adapter()(*this->m_position); }
};

}  // namespace Quarn::Containers
