#include "Quarn/Audio/Plugin/Settings/AudioPluginDefaultSettings.h"

#include "Quarn/Core/FilePath.h"
#include "Quarn/Core/Text.h"
#include "Quarn/Serialization/ContainerSerializers.h"
#include "Quarn/Serialization/XmlDataObject.h"

namespace Quarn::Audio::Plugin {

using Core::CAutoLock;
using Core::CCharString;
using Serialization::IReadDataStream;
using Serialization::IWriteDataStream;

namespace {

constexpr int kVersionWithAutomation = 2;
constexpr int kVersionWithRefreshRate = 3;
constexpr int kVersion = kVersionWithRefreshRate;
constexpr const char* kRootName = "GlobalSettings";
constexpr const char* kItemName = "item";
constexpr int kControllersPerChannel = kMaxMIDIData + 1;

/// Hands out controllers in turn, going on to the next channel when one is used up.
void AssignControllers(IMIDICCSettings& settings, const IConstParamInfos& infos, int channel, int number) {
    for (int i = 0; i < std::min(settings.GetCount(), infos.GetCount()); ++i) {
        IMIDICCSetting& setting = *settings.GetAt(i);
        setting.SetChannel(channel);
        setting.Enable(false);
        setting.SetNumber(number);
        setting.SetMin(infos.GetAt(i)->GetMin());
        setting.SetMax(infos.GetAt(i)->GetMax());
        if (++number == kControllersPerChannel) {
            number = 0;
            channel = channel % kLastMIDIChannel + 1;
        }
    }
}

void ResizeList(auto& list, int count) {
    const CAutoLock guard(list.lock);
    list.value.GetVector().SetSize(count);
}

void SetList(auto& list, const auto& settings) {
    const CAutoLock guard(list.lock);
    CopySettings(settings, list.value);
    list.changed.Notify();
}

void GetList(const auto& list, auto& settings) {
    const CAutoLock guard(list.lock);
    CopySettings(list.value, settings);
}

bool WriteList(IWriteDataStream& stream, const char* name, const auto& list) {
    const CAutoLock guard(list.lock);
    return stream.WriteObject(name, Serialization::TVectorSerializer(list.value.GetVector(), kItemName));
}

bool ReadList(const IReadDataStream& stream, const char* name, auto& list) {
    const CAutoLock guard(list.lock);
    return stream.ReadObject(name, Serialization::TVectorDeSerializer(list.value.GetVector(), kItemName));
}

}  // namespace

CAudioPluginDefaultSettings::CAudioPluginDefaultSettings(const IAudioPluginDataPath& paths) : m_paths(paths) {
    m_skinFile.value = paths.GetDefaultSkinFile();
}

void CAudioPluginDefaultSettings::InitParams(const IConstParamInfos& inputs, const IConstParamInfos& outputs) {
    m_inputInfos.CopyFrom(inputs);
    m_outputInfos.CopyFrom(outputs);
    ResizeList(m_inputCC, inputs.GetCount());
    ResizeList(m_outputCC, outputs.GetCount());
    ResizeList(m_automation, outputs.GetCount());
    ResetLists();
}

void CAudioPluginDefaultSettings::Load() {
    const char* path = m_paths.GetGlobalSettingsFile();
    if (Core::IsNullOrEmpty(path)) return;

    SetSkinFile(m_paths.GetDefaultSkinFile());
    ResetLists();
    m_refreshRate = GetDefaultOutputRefreshRate();

    Serialization::CXmlDataObject file(kRootName);
    if (file.LoadFromFile(path)) DeSerialize(file);
}

void CAudioPluginDefaultSettings::Save() const {
    const char* path = m_paths.GetGlobalSettingsFile();
    if (Core::IsNullOrEmpty(path)) return;

    Serialization::CXmlDataObject file(kRootName);
    Serialize(file);
    file.SaveToFile(path);
}

void CAudioPluginDefaultSettings::SetSkinFile(const char* path) {
    const CAutoLock guard(m_skinFile.lock);
    m_skinFile.value = path;
}

CCharString CAudioPluginDefaultSettings::GetSkinFile() const {
    const CAutoLock guard(m_skinFile.lock);
    return m_skinFile.value;
}

void CAudioPluginDefaultSettings::SetInputCCSettings(const IConstMIDICCSettings& settings) {
    SetList(m_inputCC, settings);
}

void CAudioPluginDefaultSettings::SetOutputCCSettings(const IConstMIDICCSettings& settings) {
    SetList(m_outputCC, settings);
}

void CAudioPluginDefaultSettings::SetAutomationSettings(const IConstAutomationSettings& settings) {
    SetList(m_automation, settings);
}

void CAudioPluginDefaultSettings::SetOutputRefreshRate(double hz) {
    if (m_refreshRate.exchange(hz) != hz) m_refreshRateChanged.Notify();
}

void CAudioPluginDefaultSettings::GetInputCCSettings(IMIDICCSettings& settings) const { GetList(m_inputCC, settings); }

void CAudioPluginDefaultSettings::GetOutputCCSettings(IMIDICCSettings& settings) const {
    GetList(m_outputCC, settings);
}

void CAudioPluginDefaultSettings::GetAutomationSettings(IAutomationSettings& settings) const {
    GetList(m_automation, settings);
}

void CAudioPluginDefaultSettings::GetDefaultInputCCSettings(IMIDICCSettings& settings) const {
    const bool fitsOneChannel = std::min(settings.GetCount(), m_inputInfos.GetCount()) <= kControllersPerChannel;
    AssignControllers(settings, m_inputInfos, fitsOneChannel ? kAnyMIDIChannel : kFirstMIDIChannel, 0);
}

void CAudioPluginDefaultSettings::GetDefaultOutputCCSettings(IMIDICCSettings& settings) const {
    AssignControllers(settings, m_outputInfos, kFirstMIDIChannel, 1);
}

void CAudioPluginDefaultSettings::GetDefaultAutomationSettings(IAutomationSettings& settings) const {
    for (int i = 0; i < std::min(settings.GetCount(), m_outputInfos.GetCount()); ++i) settings.GetAt(i)->Enable(false);
}

bool CAudioPluginDefaultSettings::Serialize(IWriteDataStream& stream) const {
    CCharString skinFile = GetSkinFile();
    Core::MakeRelativePath(skinFile, m_paths.GetDataFolder());

    bool ok = stream.WriteInt("version", kVersion);
    ok &= stream.WriteString("skinFile", skinFile.GetString());
    ok &= WriteList(stream, "inputCCSettings", m_inputCC);
    ok &= WriteList(stream, "outputCCSettings", m_outputCC);
    ok &= WriteList(stream, "outputAutomationSettings", m_automation);
    ok &= stream.WriteDouble("outputRefreshRate", m_refreshRate);
    return ok;
}

bool CAudioPluginDefaultSettings::DeSerialize(const IReadDataStream& stream) {
    int version = 0;
    bool ok = stream.ReadInt("version", version);
    ok &= ReadSkinFile(stream);
    ok &= ReadList(stream, "inputCCSettings", m_inputCC);
    ok &= ReadList(stream, "outputCCSettings", m_outputCC);

    if (version >= kVersionWithAutomation) {
        ok &= ReadList(stream, "outputAutomationSettings", m_automation);
    } else {
        ResetAutomation();
    }

    if (version >= kVersionWithRefreshRate) {
        double hz = m_refreshRate;
        ok &= stream.ReadDouble("outputRefreshRate", hz);
        m_refreshRate = hz;
    } else {
        m_refreshRate = GetDefaultOutputRefreshRate();
    }
    return ok;
}

bool CAudioPluginDefaultSettings::ReadSkinFile(const IReadDataStream& stream) {
    CCharString path;
    if (!stream.ReadString("skinFile", path)) return false;
    Core::MakeAbsolutePath(path, m_paths.GetDataFolder());
    SetSkinFile(path.GetString());
    return true;
}

void CAudioPluginDefaultSettings::ResetLists() {
    {
        const CAutoLock guard(m_inputCC.lock);
        GetDefaultInputCCSettings(m_inputCC.value);
    }
    {
        const CAutoLock guard(m_outputCC.lock);
        GetDefaultOutputCCSettings(m_outputCC.value);
    }
    ResetAutomation();
}

void CAudioPluginDefaultSettings::ResetAutomation() {
    const CAutoLock guard(m_automation.lock);
    GetDefaultAutomationSettings(m_automation.value);
}

}  // namespace Quarn::Audio::Plugin
