#pragma once

#include <memory>

namespace Quarn::GUI {

/// Tells whether a CLifetime has ended since the watch was taken.
class CLifetimeWatch {
public:
    CLifetimeWatch() = default;
    explicit CLifetimeWatch(std::weak_ptr<const void> token) : m_token(std::move(token)) {}

    bool IsAlive() const { return !m_token.expired(); }

private:
    std::weak_ptr<const void> m_token;
};

/// A member for objects that their own listeners may delete: take a watch before calling out, and touch the object
/// afterwards only while the watch is alive. [GUI thread]
class CLifetime {
public:
    CLifetime() = default;
    CLifetime(const CLifetime&) = delete;
    CLifetime& operator=(const CLifetime&) = delete;

    CLifetimeWatch Watch() const { return CLifetimeWatch(m_token); }
    /// Ends the lifetime for the watches taken so far, as destruction does, and starts a new one.
    void Renew() { m_token = std::make_shared<char>(); }

private:
    std::shared_ptr<const void> m_token = std::make_shared<char>();
};

}  // namespace Quarn::GUI
