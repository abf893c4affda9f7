#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Quarn/GUI/Types.h"
#include "Quarn/System/CriticalSection.h"

struct tagWNDCLASSA;

// What ties our windows to the module that holds this code, rather than to the host's program.

namespace Quarn::GUI {

/// While it lives, our manifest chooses the version of the common controls on this thread instead of the host's. The
/// manifest's context is made once for the process and only read after; what is activated is the calling thread's.
class CScopedActivationContext {
public:
    CScopedActivationContext();
    CScopedActivationContext(const CScopedActivationContext&) = delete;
    CScopedActivationContext& operator=(const CScopedActivationContext&) = delete;
    ~CScopedActivationContext();

private:
    std::uintptr_t m_cookie = 0;
    bool m_active = false;
};

/// Unregisters our window classes when the module is unloaded, which the system does not do for a DLL. The instance is
/// the process's, and a class, once registered, serves the windows of every thread. [any thread, under its own lock]
class CWin32WindowClassManager {
public:
    static CWin32WindowClassManager& GetInstance();

    /// False when the system refuses, as it does for a class that exists already.
    bool RegisterClass(const tagWNDCLASSA& description);

    /// Makes sure that the module has a class of that description, and returns its name: the module's address followed
    /// by `suffix`, so that two copies of the framework in one process do not collide.
    std::string RegisterModuleClass(const char* suffix, tagWNDCLASSA description);

private:
    CWin32WindowClassManager() = default;
    ~CWin32WindowClassManager();

    System::CCriticalSection m_lock;
    std::map<std::string, HINSTANCE> m_classes;
};

}  // namespace Quarn::GUI
