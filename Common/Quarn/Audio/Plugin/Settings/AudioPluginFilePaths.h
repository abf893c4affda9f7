#pragma once

#include "Quarn/Core/CharString.h"

namespace Quarn::Audio::Plugin {

/// Where a plug-in's files are. None of them need exist, and a path is empty when there is no place for it.
class IAudioPluginDataPath {
public:
    virtual const char* GetDataFolder() const = 0;
    virtual const char* GetModelFile() const = 0;
    virtual const char* GetSharedModelFile() const = 0;
    virtual const char* GetManualFile() const = 0;
    virtual const char* GetGlobalSettingsFile() const = 0;
    virtual const char* GetDefaultSkinFile() const = 0;
    virtual const char* GetFactoryPresetsFile() const = 0;
    virtual const char* GetLegalFolder() const = 0;
    virtual ~IAudioPluginDataPath() = default;
};

/// The paths within the folder that is installed with the plug-in, and the one that belongs to the user.
class CAudioPluginFilePathsBase : public IAudioPluginDataPath {
public:
    /// The paths within an empty folder are empty.
    explicit CAudioPluginFilePathsBase(const Core::CCharString& dataFolder = {},
                                       const Core::CCharString& userFolder = {});

    const char* GetDataFolder() const override { return m_dataFolder.GetString(); }
    const char* GetModelFile() const override { return m_modelFile.GetString(); }
    const char* GetSharedModelFile() const override { return m_sharedModelFile.GetString(); }
    const char* GetManualFile() const override { return m_manualFile.GetString(); }
    const char* GetGlobalSettingsFile() const override { return m_globalSettingsFile.GetString(); }
    const char* GetDefaultSkinFile() const override { return m_defaultSkinFile.GetString(); }
    const char* GetFactoryPresetsFile() const override { return m_factoryPresetsFile.GetString(); }
    const char* GetLegalFolder() const override { return m_legalFolder.GetString(); }

private:
    Core::CCharString m_dataFolder;
    Core::CCharString m_modelFile;
    Core::CCharString m_sharedModelFile;
    Core::CCharString m_manualFile;
    Core::CCharString m_globalSettingsFile;
    Core::CCharString m_defaultSkinFile;
    Core::CCharString m_factoryPresetsFile;
    Core::CCharString m_legalFolder;
};

/// The paths of the module that holds this code.
class CAudioPluginDllFilePaths : public CAudioPluginFilePathsBase {
public:
    CAudioPluginDllFilePaths();
};

/// Beside the module: "C:\Plugins\Meter data" for "C:\Plugins\Meter.dll".
Core::CCharString GetPluginDataFolder(const Core::CCharString& moduleFile);
/// That of the module that holds this code.
Core::CCharString GetPluginDataFolder();

/// The folder `name` in the maker's folder under `baseFolder`. The path is returned even if it cannot be created.
Core::CCharString CreateUserFolder(const Core::CCharString& baseFolder, const Core::CCharString& name);
/// `CreateUserFolder` for this module, in the user's application data.
Core::CCharString GetPluginUserFolder();

}  // namespace Quarn::Audio::Plugin
