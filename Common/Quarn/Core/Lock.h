#pragma once

namespace Quarn::Core {

class ILock {
public:
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    virtual ~ILock() = default;
};

/// Holds a lock for the length of a block.
class CAutoLock {
public:
    explicit CAutoLock(ILock& lock) : CAutoLock(&lock) {}
    /// Null locks nothing.
    explicit CAutoLock(ILock* lock) : m_lock(lock) {
        if (m_lock) m_lock->Lock();
    }
    CAutoLock(const CAutoLock&) = delete;
    CAutoLock& operator=(const CAutoLock&) = delete;
    ~CAutoLock() {
        if (m_lock) m_lock->Unlock();
    }

private:
    ILock* m_lock;
};

}  // namespace Quarn::Core
