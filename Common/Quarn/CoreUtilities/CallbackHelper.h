#pragma once

#include "Quarn/Core/ScopedListener.h"

namespace Quarn::CoreUtilities {

/// Keeps a listener, which it borrows, registered with an event for as long as it lives.
class CCallbackHelper {
public:
    CCallbackHelper(Core::IEventProvider& provider, Core::ICommand& listener) : m_registration(provider, listener) {}

private:
    Core::CScopedListener m_registration;
};

}  // namespace Quarn::CoreUtilities
