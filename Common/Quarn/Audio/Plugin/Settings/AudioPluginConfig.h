#pragma once

#include <utility>

#include "Quarn/Audio/Plugin/Settings/AudioPluginDefaultSettings.h"
#include "Quarn/Audio/Plugin/Settings/AudioPluginFilePaths.h"

namespace Quarn::Audio::Plugin {

/// What the instances of a plug-in have in common. [any thread]
class IStaticSettings {
public:
    /// The first call fits the global settings to these parameters and loads them; later calls do nothing.
    virtual void Init(const IConstParamInfos& inputs, const IConstParamInfos& outputs) = 0;
    virtual CAudioPluginDefaultSettings& GetDefaultSettings() = 0;
    virtual const IAudioPluginDataPath& GetDataPaths() const = 0;
    virtual ~IStaticSettings() = default;
};

template <class Paths>
class TAudioPluginConfig : public IStaticSettings {
public:
    explicit TAudioPluginConfig(Paths paths = Paths()) : m_paths(std::move(paths)) {}

    void Init(const IConstParamInfos& inputs, const IConstParamInfos& outputs) override {
        const Core::CAutoLock guard(m_initialized);
        if (m_initialized.GetValue()) return;
        m_settings.InitParams(inputs, outputs);
        m_settings.Load();
        m_initialized.SetValue(true);
    }

    CAudioPluginDefaultSettings& GetDefaultSettings() override { return m_settings; }
    const IAudioPluginDataPath& GetDataPaths() const override { return m_paths; }

private:
    const Paths m_paths;
    CAudioPluginDefaultSettings m_settings{m_paths};
    System::CLockableBool m_initialized;
};

/// The configuration of this module, from the first call until it is unloaded. That call creates the user folder, and
/// the instances of every thread share what it returns. [any thread]
inline IStaticSettings& GetStaticSettings() {
    static TAudioPluginConfig<CAudioPluginDllFilePaths> config;
    return config;
}

}  // namespace Quarn::Audio::Plugin
