/*
 * Keeps the names and wildcard patterns a skin refers to and turns them into the flags with which
 * an object is added. Expose fills the sets; the three exposure getters first ask MayDerive, and
 * only on a yes does GetFlag spell out each suffixed name and test it through Matches.
 */
#include "Quarn/SkinEngine/Model/SkinModelExposure.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "Quarn/Core/Text.h"

namespace Quarn::SkinEngine {

using Core::CCharString;

void CSkinModelExposure::Expose(const char* name) {
    if (Core::HasWildcard(name)) {
        m_patterns.insert(name);
    } else {
        const std::string_view whole = Core::OrEmpty(name);
        m_names.emplace(whole);
        m_stems.emplace(whole);
        // Exposing "a.b.min" stores the stems "a.b.min", "a" and "a.b", so a later question about
        // "a.b" gets past MayDerive and finds its ".min".
        for (std::size_t dot = whole.find('.'); dot != whole.npos; dot = whole.find('.', dot + 1)) {
            m_stems.emplace(whole.substr(0, dot));
        }
    }
}

bool CSkinModelExposure::MayDerive(const char* name) const {
    ++m_lookups;
    // One pattern turns this shortcut off, since a pattern might match a derived name that no stem
    // foretells.
    return !m_patterns.empty() || m_stems.contains(std::string_view(Core::OrEmpty(name)));
}

bool CSkinModelExposure::Matches(const char* name) const {
    ++m_lookups;
    return m_names.contains(std::string_view(Core::OrEmpty(name))) ||
           std::ranges::any_of(m_patterns, [name](const CCharString& pattern) {
               return Core::MatchWildcard(Core::OrEmpty(name), pattern.GetString());
           });
}

int CSkinModelExposure::GetParamExposure(const char* name) const {
    if (!MayDerive(name)) return 0;
    // With "gain" and "gain.min" exposed, the result is 1 | 8 = 9.
    return GetFlag(name, "", kExposeObject) | GetFlag(name, ".info", kExposeInfo) |
           GetFlag(name, ".default", kExposeDefault) | GetFlag(name, ".min", kExposeMin) |
           GetFlag(name, ".max", kExposeMax);
}

int CSkinModelExposure::GetCurveExposure(const char* name) const {
    if (!MayDerive(name)) return 0;
    return GetFlag(name, "", kExposeObject) | GetFlag(name, ".x_info", kExposeInfo) |
           GetFlag(name, ".y_info", kExposeInfo);
}

int CSkinModelExposure::GetSurfaceExposure(const char* name) const {
    if (!MayDerive(name)) return 0;
    return GetCurveExposure(name) | GetFlag(name, ".z_info", kExposeInfo);
}

int CSkinModelExposure::GetFlag(const char* name, const char* suffix, EExposureFlag flag) const {
    // Every widget asks for several names of each of its properties, so the usual ones are spelled on the stack.
    const std::string_view stem = Core::OrEmpty(name);
    const std::string_view tail = Core::OrEmpty(suffix);
    std::array<char, 256> spelled;
    // Strictly less, to leave room for the terminator: 255 characters still fit, 256 take the
    // string below.
    if (stem.size() + tail.size() < spelled.size()) {
        *std::ranges::copy(tail, std::ranges::copy(stem, spelled.begin()).out).out = '\0';
        return Matches(spelled.data()) ? flag : 0;
    }
    return Matches((std::string(stem) + std::string(tail)).c_str()) ? flag : 0;
}

}  // namespace Quarn::SkinEngine
