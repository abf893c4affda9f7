#pragma once

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <utility>

namespace Quarn::Core {

/// Allocates what is asked for, and gives memory back once more than a step of it is unused.
class CStepGrowthStrategy {
public:
    static constexpr int GetCapacity(int size, int capacity) {
        if (size > capacity) return std::max(size, capacity + kStep);
        return size < capacity - kStep ? size : capacity;
    }

private:
    static constexpr int kStep = 1;
};

/// Grows by at least half and shrinks below two thirds, to multiples of four.
class CExpGrowthStrategy {
public:
    static constexpr int GetCapacity(int size, int capacity) {
        if (size > capacity) return RoundUp(std::max<long long>(size, 3LL * capacity / 2));
        return size < 2LL * capacity / 3 ? RoundUp(size) : capacity;
    }

private:
    static constexpr int RoundUp(long long count) {
        return static_cast<int>(std::min<long long>((count + 3) / 4 * 4, INT_MAX));
    }
};

template <class T>
struct TMemoryCopier {
    static void Copy(int count, const T* source, T* target) {
        if (count > 0) std::memcpy(target, source, count * sizeof(T));
    }
};

template <class T>
struct TEqualOperatorCopier {
    static void Copy(int count, const T* source, T* target) {
        for (int i = 0; i < count; ++i) target[i] = source[i];
    }
};

/// An array that loses its contents whenever it reallocates, so its elements need be neither copyable nor movable.
/// Elements between the size and the capacity stay alive, and reappear as they were when the size grows back.
/// Indexes are not checked.
template <class T, class Growth = CStepGrowthStrategy>
class TNCDynamicVector {
public:
    TNCDynamicVector() = default;
    explicit TNCDynamicVector(int size) {
        if (size > 0) Attach(std::make_unique<T[]>(size), size);
    }
    TNCDynamicVector(TNCDynamicVector&& other) noexcept { *this = std::move(other); }
    TNCDynamicVector& operator=(TNCDynamicVector&& other) noexcept {
        m_data = std::move(other.m_data);
        m_size = std::exchange(other.m_size, 0);
        m_capacity = std::exchange(other.m_capacity, 0);
        return *this;
    }
    virtual ~TNCDynamicVector() = default;

    /// A negative size counts as 0. Without `allowShrink` no size within the capacity is given a smaller array.
    virtual void SetSize(int size, bool allowShrink = true) { Resize(size, allowShrink); }

    int GetSize() const { return m_size; }
    int GetCapacity() const { return m_capacity; }

    T* GetData() { return m_data.get(); }
    const T* GetData() const { return m_data.get(); }
    T& operator[](int index) { return m_data[index]; }
    const T& operator[](int index) const { return m_data[index]; }
    T* begin() { return GetData(); }
    T* end() { return GetData() + m_size; }
    const T* begin() const { return GetData(); }
    const T* end() const { return GetData() + m_size; }

    /// Replaces the array by one of exactly `size` elements.
    void Attach(std::unique_ptr<T[]> data, int size) {
        m_data = std::move(data);
        m_size = m_capacity = size;
    }

    /// Hands the array out and leaves the vector empty.
    std::unique_ptr<T[]> Detach() {
        m_size = m_capacity = 0;
        return std::move(m_data);
    }

protected:
    /// Returns the old array if it was replaced.
    std::unique_ptr<T[]> Resize(int size, bool allowShrink) {
        size = std::max(size, 0);
        const int capacity = Growth::GetCapacity(size, m_capacity);
        std::unique_ptr<T[]> replaced;
        if (capacity > m_capacity || (capacity < m_capacity && allowShrink)) {
            replaced = std::exchange(m_data, capacity > 0 ? std::make_unique<T[]>(capacity) : nullptr);
            m_capacity = capacity;
        }
        m_size = size;
        return replaced;
    }

private:
    std::unique_ptr<T[]> m_data;
    int m_size = 0;
    int m_capacity = 0;
};

/// An array that keeps as much of its contents as fits when it reallocates.
template <class T, class Growth = CStepGrowthStrategy, class Copier = TEqualOperatorCopier<T>>
class TDynamicVector : public TNCDynamicVector<T, Growth> {
    using Base = TNCDynamicVector<T, Growth>;

public:
    using Base::Base;
    TDynamicVector() = default;
    TDynamicVector(const TDynamicVector& other) : Base(other.GetSize()) {
        Copier::Copy(other.GetSize(), other.GetData(), this->GetData());
    }
    TDynamicVector(TDynamicVector&&) noexcept = default;
    TDynamicVector& operator=(const TDynamicVector& other) { return *this = TDynamicVector(other); }
    TDynamicVector& operator=(TDynamicVector&&) noexcept = default;

    void SetSize(int size, bool allowShrink = true) override {
        const int oldSize = this->GetSize();
        if (const auto replaced = this->Resize(size, allowShrink)) {
            Copier::Copy(std::min(oldSize, this->GetCapacity()), replaced.get(), this->GetData());
        }
    }
};

}  // namespace Quarn::Core
