#pragma once

#include <atomic>

#include "Quarn/Audio/DSP/Filter.h"
#include "Quarn/Audio/Plugin/Settings/AudioPluginFilePaths.h"
#include "Quarn/Audio/Plugin/Settings/AutomationSetting.h"
#include "Quarn/Audio/Plugin/Settings/MIDICCSetting.h"
#include "Quarn/DataModel/Info/ParamInfo.h"

namespace Quarn::Audio::Plugin {

using IConstParamInfos = Containers::IConstVector<DataModel::Objects::IConstParamInfo>;

/// The settings that all instances of the process share, and that a file keeps between runs. Lists go in and out by
/// `CopySettings`, so neither side changes its length. Events fire on the setter's thread. [any thread]
class IAudioPluginDefaultSettings {
public:
    /// Takes what the file holds, and the factory values for the rest. Fires nothing.
    virtual void Load() = 0;
    /// A failure is not reported.
    virtual void Save() const = 0;

    /// Fires nothing.
    virtual void SetSkinFile(const char* path) = 0;
    /// These three fire on every call, under the list's recursive lock.
    virtual void SetInputCCSettings(const IConstMIDICCSettings& settings) = 0;
    virtual void SetOutputCCSettings(const IConstMIDICCSettings& settings) = 0;
    virtual void SetAutomationSettings(const IConstAutomationSettings& settings) = 0;
    /// Fires for a change.
    virtual void SetOutputRefreshRate(double hz) = 0;

    virtual Core::CCharString GetSkinFile() const = 0;
    virtual void GetInputCCSettings(IMIDICCSettings& settings) const = 0;
    virtual void GetOutputCCSettings(IMIDICCSettings& settings) const = 0;
    virtual void GetAutomationSettings(IAutomationSettings& settings) const = 0;
    virtual double GetOutputRefreshRate() const = 0;

    // The factory values: all is disabled, and each parameter has a controller of its own. Responses are left alone.
    virtual Core::CCharString GetDefaultSkinFile() const = 0;
    virtual void GetDefaultInputCCSettings(IMIDICCSettings& settings) const = 0;
    virtual void GetDefaultOutputCCSettings(IMIDICCSettings& settings) const = 0;
    virtual void GetDefaultAutomationSettings(IAutomationSettings& settings) const = 0;
    virtual double GetDefaultOutputRefreshRate() const = 0;

    virtual Core::IEventProvider& GetInputCCSettingsChangedEvent() const = 0;
    virtual Core::IEventProvider& GetOutputCCSettingsChangedEvent() const = 0;
    virtual Core::IEventProvider& GetAutomationSettingsChangedEvent() const = 0;
    /// Never fires: an editor asks for the skin file when it needs it.
    virtual Core::IEventProvider& GetSkinFileChangedEvent() const = 0;
    virtual Core::IEventProvider& GetOutputRefreshRateChangedEvent() const = 0;
    virtual ~IAudioPluginDefaultSettings() = default;
};

class CAudioPluginDefaultSettings : public IAudioPluginDefaultSettings, public Serialization::ITypeSerializable {
public:
    static constexpr const char* kTypeId = "{E3E4C470-BBE8-4383-BC84-49C4C2313F9E}";

    /// The paths must outlive the settings. The lists are empty until `InitParams`.
    explicit CAudioPluginDefaultSettings(const IAudioPluginDataPath& paths);

    /// Gives each parameter its factory settings. Call it before other threads use the object.
    void InitParams(const IConstParamInfos& inputs, const IConstParamInfos& outputs);
    void SetDefaultOutputRefreshRate(double hz) { m_defaultRefreshRate = hz; }

    void Load() override;
    void Save() const override;

    void SetSkinFile(const char* path) override;
    void SetInputCCSettings(const IConstMIDICCSettings& settings) override;
    void SetOutputCCSettings(const IConstMIDICCSettings& settings) override;
    void SetAutomationSettings(const IConstAutomationSettings& settings) override;
    void SetOutputRefreshRate(double hz) override;

    Core::CCharString GetSkinFile() const override;
    void GetInputCCSettings(IMIDICCSettings& settings) const override;
    void GetOutputCCSettings(IMIDICCSettings& settings) const override;
    void GetAutomationSettings(IAutomationSettings& settings) const override;
    double GetOutputRefreshRate() const override { return m_refreshRate; }

    Core::CCharString GetDefaultSkinFile() const override { return m_paths.GetDefaultSkinFile(); }
    void GetDefaultInputCCSettings(IMIDICCSettings& settings) const override;
    void GetDefaultOutputCCSettings(IMIDICCSettings& settings) const override;
    void GetDefaultAutomationSettings(IAutomationSettings& settings) const override;
    double GetDefaultOutputRefreshRate() const override { return m_defaultRefreshRate; }

    Core::IEventProvider& GetInputCCSettingsChangedEvent() const override { return m_inputCC.changed; }
    Core::IEventProvider& GetOutputCCSettingsChangedEvent() const override { return m_outputCC.changed; }
    Core::IEventProvider& GetAutomationSettingsChangedEvent() const override { return m_automation.changed; }
    Core::IEventProvider& GetSkinFileChangedEvent() const override { return m_skinFile.changed; }
    Core::IEventProvider& GetOutputRefreshRateChangedEvent() const override { return m_refreshRateChanged; }

    const char* GetTypeId() const override { return kTypeId; }
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    /// What is absent stays as it is; what an older version could not store takes its factory value.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

private:
    static constexpr double kInitialRefreshRate = 50;

    template <class T>
    struct TGuarded {
        T value;
        mutable System::CCriticalSection lock;
        mutable System::CMTEventProvider changed;
    };

    void ResetLists();
    void ResetAutomation();
    bool ReadSkinFile(const Serialization::IReadDataStream& stream);

    const IAudioPluginDataPath& m_paths;
    DSP::CParamInfos m_inputInfos;
    DSP::CParamInfos m_outputInfos;
    TGuarded<CMIDICCSettings> m_inputCC;
    TGuarded<CMIDICCSettings> m_outputCC;
    TGuarded<CAutomationSettings> m_automation;
    TGuarded<Core::CCharString> m_skinFile;
    std::atomic<double> m_refreshRate = kInitialRefreshRate;
    std::atomic<double> m_defaultRefreshRate = kInitialRefreshRate;
    mutable System::CMTEventProvider m_refreshRateChanged;
};

}  // namespace Quarn::Audio::Plugin
