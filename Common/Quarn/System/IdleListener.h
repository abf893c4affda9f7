#pragma once

namespace Quarn::System {

class IIdleListener {
public:
    /// Called regularly, at no fixed rate. [GUI thread]
    virtual void OnIdle() = 0;
    virtual ~IIdleListener() = default;
};

}  // namespace Quarn::System
