#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>

#include "Quarn/Core/CharString.h"

namespace Quarn::SkinEngine {

/// Which names of an object a model registers. They combine into the flags of `ISkinModel::AddObject`.
enum EExposureFlag : int {
    kExposeObject = 1,
    kExposeInfo = 2,  ///< ".info" of a parameter; ".x_info", ".y_info" and ".z_info" of a curve or surface
    kExposeDefault = 4,
    kExposeMin = 8,
    kExposeMax = 16,
    /// For an object that is added without asking an exposure.
    kExposeUnfiltered = kExposeObject | kExposeInfo | kExposeDefault,
};

/// The names that a skin refers to. Objects that nothing refers to are never created. [the model's thread]
class ISkinModelExposure {
public:
    /// A name with '*' is a pattern. Null is the empty name.
    virtual void Expose(const char* name) = 0;
    virtual bool Matches(const char* name) const = 0;
    bool IsExposed(const char* name) const { return Matches(name); }

    /// The flags with which to add an object of that kind and name; 0 when it is not needed.
    virtual int GetParamExposure(const char* name) const = 0;
    virtual int GetCurveExposure(const char* name) const = 0;
    virtual int GetSurfaceExposure(const char* name) const = 0;
    int GetStringExposure(const char* name) const { return Matches(name) ? kExposeObject : 0; }

    virtual ~ISkinModelExposure() = default;
};

class CSkinModelExposure : public virtual ISkinModelExposure {
public:
    void Expose(const char* name) override;
    bool Matches(const char* name) const override;
    int GetParamExposure(const char* name) const override;
    int GetCurveExposure(const char* name) const override;
    int GetSurfaceExposure(const char* name) const override;

    /// How many times a name has been looked up, which a test counts.
    std::uint64_t GetLookupCount() const { return m_lookups; }

private:
    /// False where no name derived from `name` by a suffix can match, which one lookup tells.
    bool MayDerive(const char* name) const;
    int GetFlag(const char* name, const char* suffix, EExposureFlag flag) const;

    /// Looks names up by their text, so that asking builds no string.
    struct SNameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
    };

    std::unordered_set<std::string, SNameHash, std::equal_to<>> m_names;
    /// Each name, and each of its beginnings that a dot follows: every widget asks for the derived names of a dozen
    /// properties, which a skin seldom refers to. Used on the model's thread, as the rest; exposing a name updates it.
    std::unordered_set<std::string, SNameHash, std::equal_to<>> m_stems;
    std::set<Core::CCharString> m_patterns;
    mutable std::uint64_t m_lookups = 0;
};

}  // namespace Quarn::SkinEngine
