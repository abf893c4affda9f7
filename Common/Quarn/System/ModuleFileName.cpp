/*
 * Looks up the path of a loaded module once, at construction, and finds the framework's own module
 * from the address of one of its functions.
 */
#include "Quarn/System/ModuleFileName.h"

#include "Quarn/System/Win32.h"

namespace Quarn::System {

CModuleFileName::CModuleFileName(ModuleHandle module) : m_module(module ? module : GetModuleHandleA(nullptr)) {
    constexpr DWORD kMaxPathLength = 2048;
    char path[kMaxPathLength + 1] = {};  // older systems do not terminate a path that they cut
    GetModuleFileNameA(m_module, path, kMaxPathLength);
    m_path = path;
}

const char* CModuleFileName::GetFileName() const { return m_path.GetCharPointer(m_path.ReverseFindChar('\\') + 1); }

ModuleHandle GetThisModule() {
    MEMORY_BASIC_INFORMATION region = {};
    // The allocation base of a mapped image is the address it was loaded at, which is also its
    // module handle.
    VirtualQuery(reinterpret_cast<const void*>(&GetThisModule), &region, sizeof region);
    return static_cast<ModuleHandle>(region.AllocationBase);
}

CModuleFileName GetThisModuleFileName() { return CModuleFileName(GetThisModule()); }

}  // namespace Quarn::System
