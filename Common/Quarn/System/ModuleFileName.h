#pragma once

#include "Quarn/Core/CharString.h"

struct HINSTANCE__;

namespace Quarn::System {

/// The platform's HMODULE and HINSTANCE.
using ModuleHandle = HINSTANCE__*;

/// A loaded module and the full path of its file.
class CModuleFileName {
public:
    /// Null stands for the program of the process.
    explicit CModuleFileName(ModuleHandle module);

    ModuleHandle GetModule() const { return m_module; }
    /// Empty when the system knows no such module.
    const char* GetPath() const { return m_path.GetString(); }
    /// What follows the path's last backslash.
    const char* GetFileName() const;

private:
    ModuleHandle m_module;
    Core::CCharString m_path;
};

/// The module that holds the framework's code: the plug-in, not its host.
ModuleHandle GetThisModule();
CModuleFileName GetThisModuleFileName();

}  // namespace Quarn::System
