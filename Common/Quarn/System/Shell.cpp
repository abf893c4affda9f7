/*
 * Thin wrappers over shell and file-system calls that reduce their result codes to a yes or no, or
 * pass the code on.
 */
#include "Quarn/System/Shell.h"

#include "Quarn/System/Win32.h"

#include <io.h>
#include <shellapi.h>
#include <shlobj.h>

namespace Quarn::System {

bool CreateDirectoryPath(const char* path) {
    const int result = SHCreateDirectoryExA(nullptr, path, nullptr);
    return result == ERROR_SUCCESS || result == ERROR_FILE_EXISTS || result == ERROR_ALREADY_EXISTS;
}

bool FileExists(const char* path) { return path && _access(path, F_OK) == 0; }

long GetApplicationDataFolder(Core::CCharString& folder) {
    char path[MAX_PATH] = {};
    const HRESULT result =
        SHGetFolderPathA(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, path);
    // On failure the output is emptied, so that no earlier value of the caller's survives.
    folder = SUCCEEDED(result) ? path : "";
    return result;
}

bool OpenWithShell(const char* target) {
    constexpr INT_PTR kLastErrorCode = 32;
    const HINSTANCE result = ShellExecuteA(nullptr, "open", target, nullptr, nullptr, SW_SHOWNORMAL);
    // The result is not a real handle: 2, for a file that was not found, gives false, and 33 gives
    // true.
    return reinterpret_cast<INT_PTR>(result) > kLastErrorCode;
}

}  // namespace Quarn::System
