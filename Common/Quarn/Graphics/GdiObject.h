#pragma once

#include <memory>
#include <type_traits>

namespace Quarn::Graphics {

struct CGdiObjectDeleter {
    void operator()(void* handle) const;
};

/// Owns a bitmap, brush, font, pen or region. GDI does not delete what is still selected in a device context.
template <class Handle>
using TGdiObject = std::unique_ptr<std::remove_pointer_t<Handle>, CGdiObjectDeleter>;

}  // namespace Quarn::Graphics
