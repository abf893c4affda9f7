#include "Quarn/SkinEngine/Model/SkinModelExposure.h"

#include <algorithm>

#include "Quarn/Core/Text.h"

namespace Quarn::SkinEngine {

using Core::CCharString;

void CSkinModelExposure::Expose(const char* name) {
    if (Core::HasWildcard(name)) {
        m_patterns.insert(name);
    } else {
        m_names.insert(name);
    }
}

bool CSkinModelExposure::Matches(const char* name) const {
    return m_names.contains(name) || std::ranges::any_of(m_patterns, [name](const CCharString& pattern) {
               return Core::MatchWildcard(Core::OrEmpty(name), pattern.GetString());
           });
}

int CSkinModelExposure::GetParamExposure(const char* name) const {
    return GetFlag(name, "", kExposeObject) | GetFlag(name, ".info", kExposeInfo) |
           GetFlag(name, ".default", kExposeDefault) | GetFlag(name, ".min", kExposeMin) |
           GetFlag(name, ".max", kExposeMax);
}

int CSkinModelExposure::GetCurveExposure(const char* name) const {
    return GetFlag(name, "", kExposeObject) | GetFlag(name, ".x_info", kExposeInfo) |
           GetFlag(name, ".y_info", kExposeInfo);
}

int CSkinModelExposure::GetSurfaceExposure(const char* name) const {
    return GetCurveExposure(name) | GetFlag(name, ".z_info", kExposeInfo);
}

int CSkinModelExposure::GetFlag(const char* name, const char* suffix, EExposureFlag flag) const {
    return Matches((CCharString(name) + suffix).GetString()) ? flag : 0;
}

}  // namespace Quarn::SkinEngine
