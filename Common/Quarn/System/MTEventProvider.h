#pragma once

#include "Quarn/Core/EventProvider.h"
#include "Quarn/System/CriticalSection.h"

namespace Quarn::System {

/// An event whose every operation, the calls to its listeners included, runs under a recursive lock of its own.
/// A listener must therefore not wait for a thread that may be using the same event. [any thread]
class CMTEventProvider : public Core::CEventProvider {
public:
    CMTEventProvider() : CEventProvider(std::make_unique<CCriticalSection>()) {}
    CMTEventProvider(const CMTEventProvider&) : CMTEventProvider() {}
    CMTEventProvider& operator=(const CMTEventProvider&) = default;
};

}  // namespace Quarn::System
