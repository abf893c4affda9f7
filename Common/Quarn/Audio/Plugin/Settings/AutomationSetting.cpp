#include "Quarn/Audio/Plugin/Settings/AutomationSetting.h"

#include "Quarn/Serialization/DataStream.h"

namespace Quarn::Audio::Plugin {

namespace {
constexpr int kVersion = 1;
}

bool CAutomationSetting::Serialize(Serialization::IWriteDataStream& stream) const {
    bool ok = stream.WriteInt("version", kVersion);
    ok &= stream.WriteBool("enabled", IsEnabled());
    return ok;
}

bool CAutomationSetting::DeSerialize(const Serialization::IReadDataStream& stream) {
    int version = 0;
    bool enabled = IsEnabled();
    bool ok = stream.ReadInt("version", version);
    ok &= stream.ReadBool("enabled", enabled);
    SetEnabled(enabled);
    return ok;
}

}  // namespace Quarn::Audio::Plugin
