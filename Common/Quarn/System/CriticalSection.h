#pragma once

#include <memory>

#include "Quarn/Core/Lock.h"

struct _RTL_CRITICAL_SECTION;

namespace Quarn::System {

/// A recursive lock: the thread that holds it may lock it again, and unlocks it once for each time. [any thread]
class CCriticalSection : public virtual Core::ILock {
public:
    CCriticalSection();
    ~CCriticalSection() override;

    void Lock() override;
    void Unlock() override;

private:
    std::unique_ptr<_RTL_CRITICAL_SECTION> m_section;
};

/// A flag with its own lock, which users hold while they read it, write it or act on its value.
class CLockableBool : public CCriticalSection {
public:
    bool GetValue() const { return m_value; }
    void SetValue(bool value) { m_value = value; }

private:
    bool m_value = false;
};

}  // namespace Quarn::System
