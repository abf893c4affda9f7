#pragma once

#include <cstddef>
#include <new>

namespace Quarn::Testing {

/// Puts each block `kOffset` bytes past the start of a page, so that where a loop's buffers lie, which changes how
/// fast it runs, is the same whatever the heap did before.
template <class T, std::size_t kOffset = 0>
struct TPageAligned {
    using value_type = T;
    static constexpr std::align_val_t kPage{4096};
    static_assert(kOffset % alignof(T) == 0 && kOffset < 4096);

    template <class U>
    struct rebind {
        using other = TPageAligned<U, kOffset>;
    };

    TPageAligned() = default;
    template <class U>
    TPageAligned(const TPageAligned<U, kOffset>&) {}  // NOLINT: containers convert them implicitly

    T* allocate(std::size_t count) {
        auto* const page = static_cast<std::byte*>(::operator new(count * sizeof(T) + kOffset, kPage));
        return reinterpret_cast<T*>(page + kOffset);
    }
    void deallocate(T* block, std::size_t) { ::operator delete(reinterpret_cast<std::byte*>(block) - kOffset, kPage); }
    bool operator==(const TPageAligned&) const = default;
};

}  // namespace Quarn::Testing
