#pragma once

namespace Quarn::Containers {

/// A position in a container that must outlive it and not change meanwhile. A new iterator is done until `First` is
/// called, one that is done stays so on `Next`, and only one that is not done has a current element.
class IIteratorPosition {
public:
    virtual bool IsDone() const = 0;
    virtual void SetDone() = 0;
    virtual void First() = 0;
    virtual void Next() = 0;
    virtual ~IIteratorPosition() = default;
};

template <class I>
class IConstIterator : public IIteratorPosition {
public:
    virtual const I* GetCurrent() const = 0;
};

template <class I>
class IIterator : public virtual IConstIterator<I> {
public:
    using IConstIterator<I>::GetCurrent;
    virtual I* GetCurrent() = 0;
};

template <class I>
class TIConst2WaysIterator : public virtual IConstIterator<I> {
public:
    virtual void Last() = 0;
    /// From the first element the iterator becomes done.
    virtual void Previous() = 0;
};

template <class I>
class I2WaysIterator : public virtual IIterator<I>, public virtual TIConst2WaysIterator<I> {
public:
    using IIterator<I>::GetCurrent;
};

template <class V>
class IConstValueIterator : public IIteratorPosition {
public:
    virtual V GetValue() const = 0;
};

}  // namespace Quarn::Containers
