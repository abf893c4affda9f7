// How the skin parser turns attributes into paths.

#include <span>

#include "Quarn/Core/FilePath.h"
#include "Quarn/Core/Text.h"
#include "Quarn/SkinEngine/Parser/SkinParser.h"
#include "Quarn/System/Shell.h"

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

}  // namespace

CCharString JoinSkinPath(const char* folder, const char* file) {
    CCharString path = Core::JoinPath(folder, file);
    Core::NormalizePathSeparators(path);
    return path;
}

bool CSkinParser::FileExists(const char* path) {
    if (Core::IsNullOrEmpty(path)) return false;
    const auto [entry, isNew] = m_fileExists.try_emplace(path);
    if (isNew) entry->second = System::FileExists(path);
    return entry->second;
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
