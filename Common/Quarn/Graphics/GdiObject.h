#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace Quarn::Graphics {

struct CGdiObjectDeleter {
    void operator()(void* handle) const;
};

/// Owns a bitmap, brush, font, pen or region. GDI does not delete what is still selected in a device context.
template <class Handle>
using TGdiObject = std::unique_ptr<std::remove_pointer_t<Handle>, CGdiObjectDeleter>;

/// A counted reference to a GDI object: a copy adds a reference, and the last one to go deletes the object.
template <class Handle>
class TSharedGdiObject {
public:
    TSharedGdiObject() = default;
    /// The first reference. The handle may be null.
    explicit TSharedGdiObject(TGdiObject<Handle> object)
        : m_holder(std::make_shared<TGdiObject<Handle>>(std::move(object))) {}

    Handle Get() const { return m_holder ? m_holder->get() : nullptr; }
    int GetShareCount() const { return static_cast<int>(m_holder.use_count()); }

    /// Takes the object away from every reference, so that none deletes it.
    Handle Detach() { return m_holder ? m_holder->release() : nullptr; }

private:
    std::shared_ptr<TGdiObject<Handle>> m_holder;
};

}  // namespace Quarn::Graphics
