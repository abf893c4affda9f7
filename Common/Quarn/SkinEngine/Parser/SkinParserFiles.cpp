// How the skin parser turns attributes into paths.

#include <span>
#include <string_view>

#include "Quarn/Core/FilePath.h"
#include "Quarn/Core/Text.h"
#include "Quarn/SkinEngine/Parser/SkinParser.h"
#include "Quarn/System/Shell.h"
#include "Quarn/System/Win32.h"

namespace Quarn::SkinEngine {

using Core::CCharString;

namespace {

using PartsView = std::span<const char* const>;

CCharString Concatenate(PartsView parts) {
    CCharString text;
    for (const char* part : parts) text.Append(part);
    return text;
}

CSkinParser::NameParts Combine(PartsView first, PartsView second) {
    CSkinParser::NameParts parts(first.begin(), first.end());
    parts.insert(parts.end(), second.begin(), second.end());
    return parts;
}

/// As the system compares names.
std::string Lower(std::string_view name) {
    std::string lowered(name);
    CharLowerBuffA(lowered.data(), static_cast<DWORD>(lowered.size()));
    return lowered;
}

/// Its files and folders, lowered, by their long and their short names; empty for a folder that cannot be read.
std::unordered_set<std::string> ListFolder(const std::string& folder) {
    std::unordered_set<std::string> names;
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        names.insert(Lower(found.cFileName));
        if (found.cAlternateFileName[0] != '\0') names.insert(Lower(found.cAlternateFileName));
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

}  // namespace

CCharString JoinSkinPath(const char* folder, const char* file) {
    CCharString path = Core::JoinPath(folder, file);
    Core::NormalizePathSeparators(path);
    return path;
}

bool CSkinParser::FileExists(const char* path) {
    if (Core::IsNullOrEmpty(path)) return false;
    const std::string_view whole(path);
    const std::size_t separator = whole.find_last_of("\\/");
    const std::string_view name = separator == whole.npos ? whole : whole.substr(separator + 1);
    // What a listing cannot tell: a bare name, which is relative to the working folder, and names that the system
    // would read as patterns or as folders.
    if (separator == whole.npos || name.empty() || name == "." || name == ".." || name.find_first_of("*?") != name.npos)
        return System::FileExists(path);

    const auto [listing, isNew] = m_folderNames.try_emplace(std::string(whole.substr(0, separator)));
    if (isNew) listing->second = ListFolder(listing->first);
    return listing->second.contains(Lower(name));
}

CSkinParser::FoundPath CSkinParser::GetFileAttribute(const Attributes& attributes, const char* name) const {
    const char* file = attributes.GetValue(name);
    return file ? FoundPath(JoinSkinPath(GetRootFolder(), file)) : std::nullopt;
}

CSkinParser::FoundPath CSkinParser::GetJoinedFileAttribute(const NameParts& parts, const Attributes& attributes) const {
    return GetFileAttribute(attributes, Concatenate(parts).GetString());
}

CSkinParser::FoundPath CSkinParser::FindDerivedFile(const Attributes& attributes, const NameParts& parts) {
    for (std::size_t count = parts.size(); count > 0; --count) {
        FoundPath path = GetFileAttribute(attributes, Concatenate(PartsView(parts).first(count)).GetString());
        if (!path) continue;
        Core::InsertBeforeExtension(*path, Concatenate(PartsView(parts).subspan(count)).GetString());
        if (FileExists(path->GetString())) return path;
    }
    return std::nullopt;
}

CSkinParser::FoundPath CSkinParser::GetFileAttributeOrDerived(const NameParts& parts, const Attributes& attributes) {
    FoundPath path = GetJoinedFileAttribute(parts, attributes);
    for (NameParts leading = parts; !path && !leading.empty(); leading.pop_back())
        path = FindDerivedFile(attributes, leading);
    return path;
}

CSkinParser::FoundPath CSkinParser::GetSuffixedFileAttribute(const Attributes& attributes, const NameParts& parts,
                                                             const NameParts& suffixes) {
    FoundPath path = GetJoinedFileAttribute(Combine(parts, suffixes), attributes);
    for (std::size_t count = parts.size(); !path && count > 0; --count) {
        for (std::size_t dropped = 0; !path && dropped < suffixes.size(); ++dropped) {
            path = FindDerivedFile(attributes,
                                   Combine(PartsView(parts).first(count), PartsView(suffixes).subspan(dropped)));
        }
    }
    return path;
}

}  // namespace Quarn::SkinEngine
