#include "QuarnExt/DXPlugin/Base/Unknown.h"

#include "Quarn/System/FloatingPointGuard.h"

namespace QuarnExt::DXPlugin {

namespace {

// The objects and the host's locks that keep the module loaded, counted on whatever thread makes or ends them.
constinit std::atomic<int> moduleLocks = 0;

}  // namespace

void CModuleLock::Add(int count) { moduleLocks += count; }

bool CModuleLock::IsHeld() { return moduleLocks > 0; }

CUnknown::CUnknown(IUnknown* outer) : m_owner(outer ? *outer : m_inner) {}

IUnknown* CUnknown::FindInterface(REFIID iid) { return iid == __uuidof(IUnknown) ? &m_inner : nullptr; }

ULONG CUnknown::NonDelegatingAddRef() { return ++m_references; }

ULONG CUnknown::NonDelegatingRelease() {
    if (const ULONG left = --m_references) return left;

    // Destructors may take and drop references, and other bases of the object may be destroyed after this one.
    m_references = 1;
    const Quarn::System::CFloatingPointGuard floatingPoint;
    const CModuleLock untilDestroyed;
    delete this;
    return 0;
}

STDMETHODIMP CUnknown::CInner::QueryInterface(REFIID iid, void** face) {
    if (!face) return E_POINTER;
    IUnknown* found = m_object.FindInterface(iid);
    *face = found;
    if (!found) return E_NOINTERFACE;
    found->AddRef();
    return S_OK;
}

}  // namespace QuarnExt::DXPlugin
