#pragma once

#include <vector>

#include "Quarn/Audio/DSP/ParamsValues.h"
#include "Quarn/Core/CharString.h"

namespace Quarn::Audio::DSP {

enum class ELegacyPresetType {
    SetValues,
    Randomize,  ///< the values mark the parameters that get a random one
};

/// A preset that is built into a core.
class ILegacyPreset {
public:
    virtual ELegacyPresetType GetType() const = 0;
    virtual const char* GetName() const = 0;
    virtual const char* GetComment() const = 0;
    /// For the core's input parameters; a missing value reads as 0.
    virtual const IConstParamsValues& GetValues() const = 0;
    virtual ~ILegacyPreset() = default;
};

class CLegacyPreset : public ILegacyPreset {
public:
    CLegacyPreset(ELegacyPresetType type, const char* name, const IConstParamsValues& values, const char* comment = "")
        : m_type(type), m_name(name), m_comment(comment), m_values(values) {}
    explicit CLegacyPreset(const ILegacyPreset& other)
        : CLegacyPreset(other.GetType(), other.GetName(), other.GetValues(), other.GetComment()) {}

    ELegacyPresetType GetType() const override { return m_type; }
    const char* GetName() const override { return m_name.GetString(); }
    const char* GetComment() const override { return m_comment.GetString(); }
    const IConstParamsValues& GetValues() const override { return m_values; }

private:
    ELegacyPresetType m_type;
    Core::CCharString m_name;
    Core::CCharString m_comment;
    CParamsValues m_values;
};

class ILegacyPresets : public virtual Containers::IConstVector<ILegacyPreset> {
public:
    /// A number of the core's own, which the framework does not interpret.
    virtual int GetTag() const = 0;
};

class CLegacyPresets : public ILegacyPresets {
public:
    explicit CLegacyPresets(std::vector<CLegacyPreset> presets = {}, int tag = 0)
        : m_presets(std::move(presets)), m_tag(tag) {}

    static const CLegacyPresets& Empty() {
        static const CLegacyPresets empty;
        return empty;
    }

    int GetCount() const override { return static_cast<int>(m_presets.size()); }
    const ILegacyPreset* GetAt(int index) const override { return &m_presets[index]; }
    int GetTag() const override { return m_tag; }

private:
    std::vector<CLegacyPreset> m_presets;
    int m_tag;
};

}  // namespace Quarn::Audio::DSP
