#pragma once

#include "Quarn/Core/CharString.h"

namespace Quarn::System {

/// Creates every missing folder of an absolute path. True also when the path exists already.
bool CreateDirectoryPath(const char* path);

/// True for a file or a folder.
bool FileExists(const char* path);

/// The user's roaming application-data folder, which is created if it is missing.
/// Returns the system's HRESULT; after a failure, which is negative, the folder is empty.
long GetApplicationDataFolder(Core::CCharString& folder);

/// Opens a file, folder or address with the program that the user has associated with it.
bool OpenWithShell(const char* target);

}  // namespace Quarn::System
