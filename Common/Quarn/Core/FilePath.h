#pragma once

#include "Quarn/Core/CharString.h"

// Operations on the text of Windows paths. Only the backslash separates; a part that a path lacks is empty.

namespace Quarn::Core {

/// True for a drive ("C:\") or network prefix ("\\") that is followed by at least one character.
bool IsAbsolutePath(const CCharString& path);

/// Puts a backslash between the two unless the path is empty or ends with one.
void AppendPathComponent(CCharString& path, const char* name);
/// `AppendPathComponent` on a copy.
CCharString JoinPath(CCharString folder, const CCharString& name);

/// What follows the last backslash.
CCharString GetFileNamePart(const CCharString& path);
/// From the last dot on, even if that lies in a folder's name.
CCharString GetExtensionPart(const CCharString& path);
/// Up to and including the last backslash.
CCharString GetFolderPart(const CCharString& path);
/// The file name without its last extension.
CCharString GetFileTitle(const CCharString& path);

/// Does nothing to a path without a dot.
void InsertBeforeExtension(CCharString& path, const char* text);

/// Turns slashes into backslashes and runs of them into one, keeping the two of a network prefix.
void NormalizePathSeparators(CCharString& path);

/// Normalises the path and, if it lies under the folder (ignoring case), cuts the folder off and returns true.
bool MakeRelativePath(CCharString& path, const char* folder);
/// Puts the normalised folder in front of the path, unless that is absolute, which gives false.
bool MakeAbsolutePath(CCharString& path, const char* folder);

}  // namespace Quarn::Core
