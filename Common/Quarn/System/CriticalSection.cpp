/*
 * Wraps a Windows critical section held on the heap; the destructor stands here because the header
 * only forward-declares the section's type.
 */
#include "Quarn/System/CriticalSection.h"

#include "Quarn/System/Win32.h"

namespace Quarn::System {

CCriticalSection::CCriticalSection() : m_section(std::make_unique<CRITICAL_SECTION>()) {
    InitializeCriticalSection(m_section.get());
}

CCriticalSection::~CCriticalSection() { DeleteCriticalSection(m_section.get()); }

void CCriticalSection::Lock() { EnterCriticalSection(m_section.get()); }

void CCriticalSection::Unlock() { LeaveCriticalSection(m_section.get()); }

}  // namespace Quarn::System
