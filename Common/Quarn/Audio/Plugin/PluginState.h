#pragma once

#include "Quarn/Audio/Plugin/AudioPluginInternals.h"

// Parts of the plug-in state that can be written or read by themselves.

namespace Quarn::Audio::Plugin {

/// The root element of a document that holds one plug-in state: a preset file, or what a host stores.
inline constexpr const char* kPresetRootName = "Preset";

/// The values of the core's inputs, as "paramCount", "param0"...; nothing at all for a core without any.
class CAudioPluginInternalsBase::CInputParamsSerializer : public Serialization::ISerializable {
public:
    /// The list, which is borrowed, starts with "Bypass".
    explicit CInputParamsSerializer(IInputParams& params) : m_params(params) {}

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    /// A parameter without a stored value takes its default. False when the count is absent, though it is not used.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

private:
    int GetCoreParamCount() const { return m_params.GetCount() - kFirstCoreParam; }

    IInputParams& m_params;
};

/// Reads the program name, and nothing else.
class CProgramNameDeSerializer : public Serialization::IDeSerialize {
public:
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;
    const Core::CCharString& GetName() const { return m_name; }

private:
    Core::CCharString m_name;
};

}  // namespace Quarn::Audio::Plugin
