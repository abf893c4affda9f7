#include "Quarn/GUI/Native/Module.h"

#include <cstdio>

#include "Quarn/System/ModuleFileName.h"
#include "Quarn/System/Win32.h"

namespace Quarn::GUI {
namespace {

/// The activation context of the manifest in Module.rc.
class CManifest {
public:
    CManifest() {
        ACTCTXA description{};
        description.cbSize = sizeof(description);
        description.dwFlags = ACTCTX_FLAG_HMODULE_VALID | ACTCTX_FLAG_RESOURCE_NAME_VALID;
        const System::CModuleFileName module = System::GetThisModuleFileName();
        description.hModule = module.GetModule();
        description.lpSource = module.GetPath();
        description.lpResourceName = ISOLATIONAWARE_MANIFEST_RESOURCE_ID;
        m_context = CreateActCtxA(&description);
    }
    CManifest(const CManifest&) = delete;
    CManifest& operator=(const CManifest&) = delete;
    ~CManifest() {
        if (m_context != INVALID_HANDLE_VALUE) ReleaseActCtx(m_context);
    }

    bool Activate(ULONG_PTR& cookie) const {
        return m_context != INVALID_HANDLE_VALUE && ActivateActCtx(m_context, &cookie);
    }

private:
    HANDLE m_context;
};

}  // namespace

CScopedActivationContext::CScopedActivationContext() {
    static const CManifest manifest;
    ULONG_PTR cookie = 0;
    m_active = manifest.Activate(cookie);
    m_cookie = cookie;
}

CScopedActivationContext::~CScopedActivationContext() {
    if (m_active) DeactivateActCtx(0, m_cookie);
}

CWin32WindowClassManager& CWin32WindowClassManager::GetInstance() {
    static CWin32WindowClassManager instance;
    return instance;
}

CWin32WindowClassManager::~CWin32WindowClassManager() {
    const Core::CAutoLock lock(m_lock);
    for (const auto& [name, instance] : m_classes) UnregisterClassA(name.c_str(), instance);
}

bool CWin32WindowClassManager::RegisterClass(const WNDCLASSA& description) {
    const CScopedActivationContext context;
    if (!RegisterClassA(&description)) return false;
    const Core::CAutoLock lock(m_lock);
    m_classes[description.lpszClassName] = description.hInstance;
    return true;
}

std::string CWin32WindowClassManager::RegisterModuleClass(const char* suffix, WNDCLASSA description) {
    description.hInstance = System::GetThisModule();
    char address[32];
    std::snprintf(address, sizeof(address), "%p", static_cast<void*>(description.hInstance));
    const std::string name = std::string(address) + suffix;
    description.lpszClassName = name.c_str();
    RegisterClass(description);
    return name;
}

}  // namespace Quarn::GUI
