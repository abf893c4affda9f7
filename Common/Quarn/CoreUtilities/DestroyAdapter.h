#pragma once

#include <memory>
#include <utility>

#include "Quarn/Core/Ownership.h"

namespace Quarn::CoreUtilities {

/// Owns an object, so that objects of unrelated types can be kept in one list of `IDestroy`.
template <class T>
class TDestroyAdapter : public Core::IDestroy {
public:
    explicit TDestroyAdapter(std::unique_ptr<T> object) : m_object(std::move(object)) {}

private:
    std::unique_ptr<T> m_object;
};

template <class T>
std::unique_ptr<Core::IDestroy> MakeDestroyAdapter(std::unique_ptr<T> object) {
    return std::make_unique<TDestroyAdapter<T>>(std::move(object));
}

}  // namespace Quarn::CoreUtilities
