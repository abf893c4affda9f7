#include "Quarn/Audio/Plugin/Settings/AudioPluginFilePaths.h"

#include "Quarn/Core/FilePath.h"
#include "Quarn/System/ModuleFileName.h"
#include "Quarn/System/Shell.h"

namespace Quarn::Audio::Plugin {

using Core::CCharString;

namespace {

CCharString Within(const CCharString& folder, const char* path) {
    return folder.IsEmpty() ? folder : Core::JoinPath(folder, path);
}

}  // namespace

CAudioPluginFilePathsBase::CAudioPluginFilePathsBase(const CCharString& dataFolder, const CCharString& userFolder)
    : m_dataFolder(dataFolder),
      m_modelFile(Within(dataFolder, "Model\\model.model")),
      m_sharedModelFile(Within(dataFolder, "Model\\shared.model")),
      m_manualFile(Within(dataFolder, "manual.pdf")),
      m_globalSettingsFile(Within(userFolder, "global.pref")),
      m_defaultSkinFile(Within(dataFolder, "Skins\\default.xml")),
      m_factoryPresetsFile(Within(dataFolder, "Presets\\factory.presets")),
      m_legalFolder(Within(dataFolder, "Legal")) {}

CAudioPluginDllFilePaths::CAudioPluginDllFilePaths()
    : CAudioPluginFilePathsBase(GetPluginDataFolder(), GetPluginUserFolder()) {}

CCharString GetPluginDataFolder(const CCharString& moduleFile) {
    return Core::JoinPath(Core::GetFolderPart(moduleFile), Core::GetFileTitle(moduleFile) + " data");
}

CCharString GetPluginDataFolder() { return GetPluginDataFolder(System::GetThisModuleFileName().GetPath()); }

CCharString CreateUserFolder(const CCharString& baseFolder, const CCharString& name) {
    const CCharString folder = Core::JoinPath(Core::JoinPath(baseFolder, "Tamsel Audio"), name);
    System::CreateDirectoryPath(folder.GetString());
    return folder;
}

CCharString GetPluginUserFolder() {
    CCharString applicationData;
    System::GetApplicationDataFolder(applicationData);
    return CreateUserFolder(applicationData, Core::GetFileTitle(System::GetThisModuleFileName().GetPath()));
}

}  // namespace Quarn::Audio::Plugin
