#pragma once

#include "Quarn/Core/CharString.h"
#include "Quarn/CoreUtilities/Collection.h"

namespace Quarn::Audio::DSP {
class ILegacyPreset;
}

namespace Quarn::Audio::Plugin {

class CAudioPluginInternalsBase;

/// An entry in the preset list of one instance.
class IPreset {
public:
    /// Never null, and valid for as long as the instance. [any thread]
    virtual const char* GetName() const = 0;
    /// Changes the instance. It is the caller who records an undo step. [one thread at a time]
    virtual void Apply() const = 0;
    virtual ~IPreset() = default;
};

/// An entry of the factory bank, which is a whole plug-in state. One that the bank lacks has no name and does nothing.
class CAudioPluginXMLPreset : public IPreset {
public:
    CAudioPluginXMLPreset() = default;
    CAudioPluginXMLPreset(CAudioPluginInternalsBase& internals, int index);

    const char* GetName() const override { return m_name.GetString(); }
    void Apply() const override;

private:
    CAudioPluginInternalsBase* m_internals = nullptr;
    int m_index = 0;
    Core::CCharString m_name;
};

/// A preset that is built into the core. It sets the parameters, "Bypass" to off, and the program name.
class CAudioPluginLegacyPreset : public IPreset {
public:
    CAudioPluginLegacyPreset() = default;
    CAudioPluginLegacyPreset(CAudioPluginInternalsBase& internals, int index)
        : m_internals(&internals), m_index(index) {}

    const char* GetName() const override;
    void Apply() const override;

private:
    const DSP::ILegacyPreset* Find() const;

    CAudioPluginInternalsBase* m_internals = nullptr;
    int m_index = 0;
};

/// As many entries as the instance's factory bank says it has, within reason.
class CAudioPluginXMLPresets : public CoreUtilities::TDynamicCollection<CAudioPluginXMLPreset, IPreset> {
public:
    static constexpr int kMaxCount = 16384;

    explicit CAudioPluginXMLPresets(CAudioPluginInternalsBase& internals);
};

/// An entry for each preset of the instance's core.
class CAudioPluginLegacyPresets : public CoreUtilities::TDynamicCollection<CAudioPluginLegacyPreset, IPreset> {
public:
    explicit CAudioPluginLegacyPresets(CAudioPluginInternalsBase& internals);
};

}  // namespace Quarn::Audio::Plugin
