// How the skin parser turns attributes into paths.

#include <algorithm>
#include <atomic>
#include <span>
#include <string>
#include <string_view>

#include "Quarn/Core/FilePath.h"
#include "Quarn/Core/Text.h"
#include "Quarn/SkinEngine/Parser/SkinParser.h"
#include "Quarn/System/Handle.h"
#include "Quarn/System/Shell.h"
#include "Quarn/System/Win32.h"

namespace Quarn::SkinEngine {

using Core::CCharString;

namespace {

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
        // Lead bytes lie above the plain letters in every code page that has them.
        if (path[i] == '\\' || path[i] == '/')
            separator = i;
        else if (static_cast<BYTE>(path[i]) >= 0x80 && IsDBCSLeadByteEx(codePage, static_cast<BYTE>(path[i])))
            ++i;
    }
    return separator;
}

/// The system reads any name whose stem is one of these as a device.
bool IsDeviceName(std::string_view name) {
    std::string_view stem = name.substr(0, name.find('.'));
    stem = stem.substr(0, stem.find_last_not_of(' ') + 1);
    const auto startsAs = [&](std::string_view device) {
        return stem.size() >= device.size() &&
               std::ranges::equal(stem.substr(0, device.size()), device,
                                  [](char letter, char lowered) { return LowerPlain(letter) == lowered; });
    };
    for (const std::string_view device : {"con", "prn", "aux", "nul", "conin$", "conout$"}) {
        if (stem.size() == device.size() && startsAs(device)) return true;
    }
    return stem.size() == 4 && (startsAs("com") || startsAs("lpt")) && stem[3] >= '0' && stem[3] <= '9';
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

/// A folder whose every name is plain, or "." or "..", which the system resolves by their spelling alone: the same
/// folder as any other spelling that opens it.
bool HasPlainNames(std::string_view folder) {
    for (std::size_t start = 0; start <= folder.size();) {
        const std::size_t end = std::min(folder.find_first_of("\\/", start), folder.size());
        const std::string_view name = folder.substr(start, end - start);
        const bool isDrive = start == 0 && name.size() == 2 && name[1] == ':';
        if (!name.empty() && !isDrive && name != "." && name != ".." && !IsPlainName(name)) return false;
        start = end + 1;
    }
    return true;
}

bool IsPlainName(std::wstring_view name) {
    return std::ranges::all_of(name, [](wchar_t letter) { return letter < 0x80; });
}

std::wstring Widen(std::string_view text, UINT codePage) {
    std::wstring wide(MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        static_cast<int>(wide.size()));
    return wide;
}

/// What the system makes of the path: absolute, without "." and "..", without the dots and spaces that it drops from
/// names, and with plain letters lowered. Empty when it cannot tell.
std::wstring GetFullPath(std::string_view path, UINT codePage) {
    const std::wstring wide = Widen(path, codePage);
    std::wstring full(GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr), L'\0');
    if (full.empty()) return full;
    full.resize(GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr));
    for (wchar_t& letter : full) letter = letter >= L'A' && letter <= L'Z' ? letter - L'A' + L'a' : letter;
    return full;
}

std::string ToKey(std::wstring_view text) {
    std::string key;
    for (const wchar_t letter : text) {
        if (letter < 0x80) {
            key += static_cast<char>(letter);
        } else {
            key += Core::FormatText("&%x;", static_cast<unsigned>(letter)).GetString();
        }
    }
    return key;
}

}  // namespace

/// The volume and the index of the file or folder that the system opens for the path, which no spelling changes: the
/// folders on the way, ".." among them, short names, case or trailing dots.
std::optional<CSkinParser::SFileIdentity> CSkinParser::IdentifyFile(std::string_view path) {
    const UINT codePage = GetFileCodePage();
    const HANDLE opened = CreateFileW(Widen(path, codePage).c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (opened == INVALID_HANDLE_VALUE) return std::nullopt;
    const System::CHandle file(opened);
    BY_HANDLE_FILE_INFORMATION information;
    if (!GetFileInformationByHandle(file.get(), &information)) return std::nullopt;
    return SFileIdentity{.key = Core::FormatText("%lx:%lx:%lx", information.dwVolumeSerialNumber,
                                                 information.nFileIndexHigh, information.nFileIndexLow)
                                    .GetString(),
                         .size = (std::uint64_t{information.nFileSizeHigh} << 32) | information.nFileSizeLow};
}

const std::string& CSkinParser::GetFolderKey(std::string_view folder) {
    const auto found = m_folderKeys.try_emplace(std::string(folder));
    std::string& key = found.first->second;
    if (!found.second) return key;
    const std::string full = ToKey(GetFullPath(folder, GetFileCodePage()));
    // The system opens the folder of plain names that its full path spells, so each full path is opened once.
    std::string* const opened = HasPlainNames(folder) ? &m_fullFolderKeys[full] : nullptr;
    if (opened && !opened->empty()) {
        key = *opened;
    } else {
        const std::optional<SFileIdentity> identity = IdentifyFile(folder);
        key = identity ? identity->key : "?" + full;
        if (opened) *opened = key;
    }
    return key;
}

std::string CSkinParser::GetMissingFileKey(std::string_view path) {
    const UINT codePage = GetFileCodePage();
    const std::wstring full = GetFullPath(path, codePage);
    const std::size_t separator = FindLastSeparator(path, codePage);
    const std::size_t fullSeparator = full.find_last_of(L"\\/");
    if (separator == path.npos || fullSeparator == full.npos) return "?" + ToKey(full);
    return GetFolderKey(path.substr(0, separator)) + "\\" + ToKey(full.substr(fullSeparator + 1));
}

namespace {

std::atomic<int> folderListings = 0;

SFolderListing ListFolder(const std::string& folder, UINT codePage) {
    ++folderListings;
    SFolderListing listing;
    const std::wstring pattern = Widen(folder, codePage);
    WIN32_FIND_DATAW found;
    const HANDLE search = pattern.empty() ? INVALID_HANDLE_VALUE : FindFirstFileW((pattern + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        listing.hasOtherNames = true;
        return listing;
    }
    do {
        ++listing.listedCount;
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

bool CSkinParser::FileExists(const char* path) {
    if (Core::IsNullOrEmpty(path)) return false;
    const std::string_view whole(path);
    const UINT codePage = GetFileCodePage();
    const std::size_t separator = FindLastSeparator(whole, codePage);
    if (separator == whole.npos) return System::FileExists(path);  // relative to the working folder
    const std::string_view folder = whole.substr(0, separator);
    const std::string_view name = whole.substr(separator + 1);
    if (!IsPlainFolder(folder, whole.size()) || !IsPlainName(name)) return System::FileExists(path);

    CSkinParser& knower = GetFilesKnower();
    SFolderListing& listing = knower.GetListing(folder, codePage);
    m_loweredName.assign(name);
    for (char& letter : m_loweredName) letter = LowerPlain(letter);
    if (listing.plainNames.contains(m_loweredName)) return true;
    if (!listing.hasOtherNames) return false;
    // The same name in the same folder, however spelled, gets the same answer.
    const auto [answer, isNewName] = listing.askedNames.try_emplace(m_loweredName);
    if (isNewName) answer->second = System::FileExists(path);
    return answer->second;
}

SFolderListing& CSkinParser::GetListing(std::string_view folder, unsigned codePage) {
    if (const auto known = m_listingsBySpelling.find(folder); known != m_listingsBySpelling.end())
        return *known->second;
    const auto [listing, isNew] =
        m_folders.try_emplace(HasPlainNames(folder) ? GetFolderKey(folder) : std::string(folder));
    if (isNew) {
        listing->second = ListFolder(std::string(folder), codePage);
        // A refusal stops the load at its next element.
        SpendOnLoad(listing->second.listedCount * CLoadBudget::kListedNameCost, "looking for files");
    }
    m_listingsBySpelling.emplace(folder, &listing->second);
    return listing->second;
}

CCharString CSkinParser::GetFirstSpelling(const char* path) {
    if (Core::IsNullOrEmpty(path)) return path;
    CSkinParser& knower = GetFilesKnower();
    const std::string_view spelling(path);
    const auto known = knower.m_firstSpellingsBySpelling.find(spelling);
    if (known != knower.m_firstSpellingsBySpelling.end()) return *known->second;

    // A path of plain names opens what its full path spells, which costs the system no search; any other is opened.
    const bool isPlain = HasPlainNames(spelling);
    std::string key;
    if (isPlain) {
        key = ToKey(GetFullPath(spelling, GetFileCodePage()));
    } else if (const std::optional<SFileIdentity> identity = IdentifyFile(spelling)) {
        key = identity->key;
    } else {
        return path;
    }
    const CCharString& first = knower.m_firstSpellings.try_emplace(std::move(key), path).first->second;
    // Whether another spelling opens the same file may change, but what the full path of an absolute one is does not.
    const std::size_t separator = FindLastSeparator(spelling, GetFileCodePage());
    if (isPlain && separator != spelling.npos && IsPlainFolder(spelling.substr(0, separator), spelling.size()))
        knower.m_firstSpellingsBySpelling.emplace(spelling, &first);
    return first;
}

bool CSkinParser::IsNewPictureOfLoad(std::string key) {
    return GetFilesKnower().m_loadPictures.insert(std::move(key)).second;
}

int CSkinParser::CountFolderListings() { return folderListings; }

CSkinParser& CSkinParser::GetFilesKnower() {
    CSkinParser* const load = ThreadLoad();
    return load ? *load : *this;
}

const std::string& CSkinParser::JoinToRoot(const char* file) const {
    const std::string_view folder = GetRootFolder();
    SJoinedPath& last = m_lastJoined;
    if (last.path.empty() || last.folder != folder || last.file != file) {
        last.folder.assign(folder);
        last.file.assign(file);
        last.path.assign(JoinSkinPath(GetRootFolder(), file).View());
    }
    return last.path;
}

CSkinParser::FoundPath CSkinParser::GetFileAttribute(const Attributes& attributes, const char* name) const {
    const char* file = attributes.GetValue(name);
    return file ? FoundPath(CCharString(std::string_view(JoinToRoot(file)))) : std::nullopt;
}

CSkinParser::FoundPath CSkinParser::GetJoinedFileAttribute(const NameParts& parts, const Attributes& attributes) const {
    return GetJoinedFileAttributeOf(attributes, parts, {});
}

void CSkinParser::SpellParts(PartsView leading, PartsView trailing, std::size_t first, std::size_t end) const {
    m_triedName.clear();
    for (std::size_t i = first; i < end; ++i) {
        const char* part = i < leading.size() ? leading[i] : trailing[i - leading.size()];
        if (part) m_triedName += part;
    }
}

CSkinParser::FoundPath CSkinParser::GetJoinedFileAttributeOf(const Attributes& attributes, PartsView leading,
                                                             PartsView trailing) const {
    SpellParts(leading, trailing, 0, leading.size() + trailing.size());
    return GetFileAttribute(attributes, m_triedName.c_str());
}

CSkinParser::FoundPath CSkinParser::FindDerivedFile(const Attributes& attributes, const NameParts& parts) {
    return FindDerivedFileOf(attributes, parts, {});
}

CSkinParser::FoundPath CSkinParser::FindDerivedFileOf(const Attributes& attributes, PartsView leading,
                                                      PartsView trailing) {
    // A widget tries some fifty of these for its pictures, nearly all missing, so they are spelled in kept buffers.
    const std::size_t total = leading.size() + trailing.size();
    for (std::size_t count = total; count > 0; --count) {
        SpellParts(leading, trailing, 0, count);
        const char* file = attributes.GetValue(m_triedName.c_str());
        if (!file) continue;
        m_triedPath = JoinToRoot(file);
        const std::size_t extension = m_triedPath.rfind('.');
        if (extension != m_triedPath.npos) {
            SpellParts(leading, trailing, count, total);
            m_triedPath.insert(extension, m_triedName);
        }
        if (FileExists(m_triedPath.c_str())) return CCharString(std::string_view(m_triedPath));
    }
    return std::nullopt;
}

CSkinParser::FoundPath CSkinParser::GetFileAttributeOrDerived(const NameParts& parts, const Attributes& attributes) {
    FoundPath path = GetJoinedFileAttribute(parts, attributes);
    for (std::size_t count = parts.size(); !path && count > 0; --count)
        path = FindDerivedFileOf(attributes, PartsView(parts).first(count), {});
    return path;
}

CSkinParser::FoundPath CSkinParser::GetSuffixedFileAttribute(const Attributes& attributes, const NameParts& parts,
                                                             const NameParts& suffixes) {
    FoundPath path = GetJoinedFileAttributeOf(attributes, parts, suffixes);
    for (std::size_t count = parts.size(); !path && count > 0; --count) {
        for (std::size_t dropped = 0; !path && dropped < suffixes.size(); ++dropped) {
            path = FindDerivedFileOf(attributes, PartsView(parts).first(count), PartsView(suffixes).subspan(dropped));
        }
    }
    return path;
}

}  // namespace Quarn::SkinEngine
