// How the skin parser turns attributes into paths.

#include <algorithm>
#include <span>
#include <string>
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

/// The letters of plain names, as the system compares them.
char LowerPlain(char letter) { return letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter; }

std::string LowerPlain(std::string_view name) {
    std::string lowered(name);
    for (char& letter : lowered) letter = LowerPlain(letter);
    return lowered;
}

/// The code page in which the system reads the narrow names of files.
UINT GetFileCodePage() { return AreFileApisANSI() ? CP_ACP : CP_OEMCP; }

/// Where the last separator is, or npos; the second byte of a double-byte character is never one.
std::size_t FindLastSeparator(std::string_view path, UINT codePage) {
    std::size_t separator = path.npos;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] == '\\' || path[i] == '/')
            separator = i;
        else if (IsDBCSLeadByteEx(codePage, static_cast<BYTE>(path[i])))
            ++i;
    }
    return separator;
}

/// The system reads any name whose stem is one of these as a device.
bool IsDeviceName(std::string_view name) {
    std::string stem = LowerPlain(name.substr(0, name.find('.')));
    stem.erase(stem.find_last_not_of(' ') + 1);
    if (stem == "con" || stem == "prn" || stem == "aux" || stem == "nul" || stem == "conin$" || stem == "conout$")
        return true;
    return stem.size() == 4 && (stem.starts_with("com") || stem.starts_with("lpt")) && stem[3] >= '0' && stem[3] <= '9';
}

/// A name that means what it spells, compared letter by letter without regard to case. The system drops trailing dots
/// and spaces, reads wildcards, streams and devices, and matches other characters by tables of its own.
bool IsPlainName(std::string_view name) {
    if (name.empty() || name.back() == '.' || name.back() == ' ') return false;
    for (const char letter : name) {
        if (letter < ' ' || letter > '~' || std::string_view("\"*:<>?|").find(letter) != std::string_view::npos)
            return false;
    }
    return !IsDeviceName(name);
}

/// A path that the system takes as it stands, within the length that its narrow functions accept everywhere.
bool IsPlainFolder(std::string_view folder, std::size_t pathLength) {
    const bool isAbsolute = folder.starts_with("\\\\") || (folder.size() >= 3 && folder[1] == ':' && folder[2] == '\\');
    return isAbsolute && !folder.starts_with("\\\\?\\") && !folder.starts_with("\\\\.\\") && pathLength < MAX_PATH - 1;
}

bool IsPlainName(std::wstring_view name) {
    return std::ranges::all_of(name, [](wchar_t letter) { return letter < 0x80; });
}

SFolderListing ListFolder(const std::string& folder, UINT codePage) {
    SFolderListing listing;
    std::wstring pattern(MultiByteToWideChar(codePage, 0, folder.data(), static_cast<int>(folder.size()), nullptr, 0),
                         L'\0');
    MultiByteToWideChar(codePage, 0, folder.data(), static_cast<int>(folder.size()), pattern.data(),
                        static_cast<int>(pattern.size()));
    WIN32_FIND_DATAW found;
    const HANDLE search = pattern.empty() ? INVALID_HANDLE_VALUE : FindFirstFileW((pattern + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        listing.hasOtherNames = true;
        return listing;
    }
    do {
        for (const std::wstring_view name : {found.cFileName, found.cAlternateFileName}) {
            if (!IsPlainName(name)) {
                listing.hasOtherNames = true;
            } else if (!name.empty()) {
                listing.plainNames.insert(LowerPlain(std::string(name.begin(), name.end())));
            }
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return listing;
}

}  // namespace

CCharString JoinSkinPath(const char* folder, const char* file) {
    CCharString path = Core::JoinPath(folder, file);
    Core::NormalizePathSeparators(path);
    return path;
}

std::uint64_t CSkinParser::GetFileSize(const char* path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data)) return 0;
    return (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
}

bool CSkinParser::FileExists(const char* path) {
    if (Core::IsNullOrEmpty(path)) return false;
    const std::string_view whole(path);
    const UINT codePage = GetFileCodePage();
    const std::size_t separator = FindLastSeparator(whole, codePage);
    if (separator == whole.npos) return System::FileExists(path);  // relative to the working folder
    const std::string_view folder = whole.substr(0, separator);
    const std::string_view name = whole.substr(separator + 1);
    if (!IsPlainFolder(folder, whole.size()) || !IsPlainName(name)) return System::FileExists(path);

    const auto [listing, isNew] = m_folders.try_emplace(std::string(folder));
    if (isNew) listing->second = ListFolder(listing->first, codePage);
    if (listing->second.plainNames.contains(LowerPlain(name))) return true;
    return listing->second.hasOtherNames && System::FileExists(path);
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
