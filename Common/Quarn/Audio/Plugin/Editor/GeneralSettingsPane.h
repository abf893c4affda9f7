#pragma once

#include "Quarn/Audio/Plugin/Editor/SettingsPane.h"
#include "Quarn/DataModel/CaptureText.h"

namespace Quarn::Audio::Plugin {

/// The "General" page: the skin file and, where given, the preset's switch for it and the output refresh rate in Hz.
/// The path is not validated here.
class CGeneralSettingsPane final : public CSettingsPane {
public:
    CGeneralSettingsPane(DataModel::CCaptureText& skinPath, Core::TValue<bool>* useGlobalSkin,
                         Core::TValue<double>* refreshRate);

private:
    void BuildLayout(Layout::IGroupLayoutCell& page) override;
    Cell MakeSkinPathLine();
    Cell MakeRefreshRateLine();
    void BrowseSkinFile();

    DataModel::CCaptureText& m_skinPath;
    Core::TValue<double>* const m_refreshRate;
    Core::CScopedListener m_browseListener;
};

}  // namespace Quarn::Audio::Plugin
