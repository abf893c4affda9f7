#include "Quarn/Core/FilePath.h"

namespace Quarn::Core {

namespace {

constexpr char kSeparator = '\\';

int FindFileName(const CCharString& path) { return path.ReverseFindChar(kSeparator) + 1; }

}  // namespace

bool IsAbsolutePath(const CCharString& path) {
    const std::string_view text = path.View();
    return (text.size() >= 3 && text.starts_with("\\\\")) || (text.size() >= 4 && text.substr(1).starts_with(":\\"));
}

void AppendPathComponent(CCharString& path, const char* name) { path = JoinPath(path, name); }

CCharString JoinPath(CCharString folder, const CCharString& name) {
    if (!folder.IsEmpty() && !folder.View().ends_with(kSeparator)) folder.Append("\\");
    folder.Append(name);
    return folder;
}

CCharString GetFileNamePart(const CCharString& path) { return path.GetCharPointer(FindFileName(path)); }

CCharString GetExtensionPart(const CCharString& path) { return path.GetCharPointer(path.ReverseFindChar('.')); }

CCharString GetFolderPart(const CCharString& path) { return CCharString(path.View().substr(0, FindFileName(path))); }

CCharString GetFileTitle(const CCharString& path) {
    const CCharString name = GetFileNamePart(path);
    return CCharString(name.View().substr(0, name.View().rfind('.')));
}

void InsertBeforeExtension(CCharString& path, const char* text) { path.Insert(text, path.ReverseFindChar('.')); }

void NormalizePathSeparators(CCharString& path) {
    path.Replace("/", "\\");
    CCharString normal;
    for (const char character : path.View()) {
        const bool repeats = character == kSeparator && normal.View().ends_with(kSeparator);
        const bool completesNetworkPrefix = normal.GetLength() == 1;
        if (!repeats || completesNetworkPrefix) normal.AppendBuffer(&character, 1);
    }
    path = std::move(normal);
}

bool MakeRelativePath(CCharString& path, const char* folder) {
    NormalizePathSeparators(path);
    CCharString lowerPath = path;
    lowerPath.ToLower();

    CCharString prefix = CCharString(folder) + "\\";
    prefix.ToLower();
    NormalizePathSeparators(prefix);

    if (!lowerPath.View().starts_with(prefix.View())) return false;
    path.Assign(path.GetCharPointer(prefix.GetLength()));
    return true;
}

bool MakeAbsolutePath(CCharString& path, const char* folder) {
    if (IsAbsolutePath(path)) return false;
    CCharString base = folder;
    NormalizePathSeparators(base);
    path = JoinPath(std::move(base), path);
    return true;
}

}  // namespace Quarn::Core
