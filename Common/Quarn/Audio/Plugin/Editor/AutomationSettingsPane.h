#pragma once

#include "Quarn/Audio/Plugin/Editor/ParamTablePane.h"
#include "Quarn/Audio/Plugin/Settings/AutomationSetting.h"

namespace Quarn::Audio::Plugin {

/// The "Automation Output" page: which output parameters are sent to the host.
class CAutomationSettingsPane final : public CParamTablePane {
public:
    CAutomationSettingsPane(const IConstParams& params, IAutomationSettings& settings, Core::TValue<bool>* useGlobal)
        : CParamTablePane(params, settings, useGlobal), m_settings(settings) {}

private:
    void AddHeaders(Table& table) override;
    void AddMasters(Table& table) override;
    void AddSetting(Table& table, int index, const DataModel::Objects::IConstParamInfo& param) override;

    IAutomationSettings& m_settings;
    Link* m_enableMasterLink = nullptr;  // valid while the table is being built
};

}  // namespace Quarn::Audio::Plugin
