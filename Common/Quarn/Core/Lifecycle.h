#pragma once

namespace Quarn::Core {

/// An object that is bound to another after its construction.
template <class T>
class TIConnect {
public:
    /// The object is borrowed.
    virtual void Connect(T* object) = 0;
    virtual ~TIConnect() = default;
};

class IDisconnect {
public:
    /// Drops every connection that the object holds.
    virtual void Disconnect() = 0;
    virtual ~IDisconnect() = default;
};

class IUpdate {
public:
    /// Refreshes the object from what it is bound to.
    virtual void Update() = 0;
    virtual ~IUpdate() = default;
};

/// The period of an object's periodic work, in milliseconds. A new period takes effect at once.
class IRefreshTime {
public:
    virtual void SetRefreshTime(int milliseconds) = 0;
    virtual int GetRefreshTime() const = 0;
    virtual ~IRefreshTime() = default;
};

}  // namespace Quarn::Core
