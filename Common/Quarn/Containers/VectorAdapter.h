#pragma once

#include "Quarn/Containers/Vector.h"

// Views of other vectors, which they borrow.

namespace Quarn::Containers {

/// Passes an element on as its `I` face.
template <class I>
struct TIdentityConverter {
    I* operator()(I* element) const { return element; }
    const I* operator()(const I* element) const { return element; }
};

/// As a window's count: whatever count the source has at the time.
inline constexpr int kSourceCount = -1;

/// A window of a vector of `S`, seen as a vector of `I`.
template <class S, class I, class Converter = TIdentityConverter<I>>
class TConstVectorAdapter : public virtual IConstVector<I> {
public:
    explicit TConstVectorAdapter(const IConstVector<S>& source, int first = 0, int count = kSourceCount)
        : m_first(first), m_count(count), m_source(source) {}

    int GetCount() const override { return m_count == kSourceCount ? m_source.GetCount() : m_count; }
    const I* GetAt(int index) const override { return Converter()(m_source.GetAt(m_first + index)); }

protected:
    int m_first;

private:
    int m_count;
    const IConstVector<S>& m_source;
};

template <class S, class I, class Converter = TIdentityConverter<I>>
class TVectorAdapter : public TConstVectorAdapter<S, I, Converter>, public virtual IVector<I> {
public:
    explicit TVectorAdapter(IVector<S>& source, int first = 0, int count = kSourceCount)
        : TConstVectorAdapter<S, I, Converter>(source, first, count), m_writableSource(source) {}

    using TConstVectorAdapter<S, I, Converter>::GetAt;
    I* GetAt(int index) override { return Converter()(m_writableSource.GetAt(this->m_first + index)); }

private:
    IVector<S>& m_writableSource;
};

/// Two vectors, one after the other, in one range of indexes.
template <class I, class Source = const IConstVector<I>>
class TConstVectorMux : public virtual IConstVector<I> {
public:
    TConstVectorMux(Source& first, Source& second) : m_first(first), m_second(second) {}

    int GetCount() const override { return m_first.GetCount() + m_second.GetCount(); }
    const I* GetAt(int index) const override { return Locate(index); }

protected:
    auto* Locate(int index) const {
        const int firstCount = m_first.GetCount();
        return index < firstCount ? m_first.GetAt(index) : m_second.GetAt(index - firstCount);
    }

private:
    Source& m_first;
    Source& m_second;
};

template <class I>
class TVectorMux : public TConstVectorMux<I, IVector<I>>, public virtual IVector<I> {
public:
    using TConstVectorMux<I, IVector<I>>::TConstVectorMux;

    using TConstVectorMux<I, IVector<I>>::GetAt;
    I* GetAt(int index) override { return this->Locate(index); }
};

}  // namespace Quarn::Containers
