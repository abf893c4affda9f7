#pragma once

#include "Quarn/Audio/Plugin/Settings/Setting.h"
#include "Quarn/CoreUtilities/Collection.h"

namespace Quarn::Audio::Plugin {

/// Enabled, it has an output parameter sent to the host as automation.
class IAutomationSetting : public virtual ISetting {};

/// Starts enabled.
class CAutomationSetting : public CSetting, public virtual IAutomationSetting {
public:
    CAutomationSetting() : CSetting(true) {}
    explicit CAutomationSetting(const IAutomationSetting& other) : CSetting(other.IsEnabled()) {}
    CAutomationSetting(const CAutomationSetting& other) : CSetting(other.IsEnabled()) {}
    CAutomationSetting& operator=(const CAutomationSetting& other) {
        Assign(other);
        return *this;
    }

    /// Fires nothing.
    void Assign(const IAutomationSetting& other) { StoreEnabled(other.IsEnabled()); }
    bool Equals(const IAutomationSetting& other) const { return IsEnabled() == other.IsEnabled(); }

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    /// Without a stored switch it stays as it is.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;
};

inline void CopySetting(const IAutomationSetting& source, IAutomationSetting& target) {
    target.Enable(source.IsEnabled());
}

using IConstAutomationSettings = Containers::IConstVector<IAutomationSetting>;
using IAutomationSettings = Containers::IVector<IAutomationSetting>;
using CAutomationSettings = CoreUtilities::TDynamicCollection<CAutomationSetting, IAutomationSetting>;

}  // namespace Quarn::Audio::Plugin
