#pragma once

#include "Quarn/Audio/Plugin/Editor/ParamTablePane.h"
#include "Quarn/Audio/Plugin/Settings/MIDICCMessage.h"
#include "Quarn/Audio/Plugin/Settings/MIDICCSetting.h"

namespace Quarn::Audio::Plugin {

/// The "MIDI Input" or "MIDI Output" page: each parameter's controller. While a row's "Learn" is down, and one at most
/// is, the row takes the channel and the number of the last message.
class CMIDICCSettingsPane final : public CParamTablePane {
public:
    /// Only an input can listen to any channel.
    enum class EDirection { Input, Output };

    /// The message must notify on the GUI thread.
    CMIDICCSettingsPane(EDirection direction, const IConstMIDICCMessage& lastMessage, const IConstParams& params,
                        IMIDICCSettings& settings, Core::TValue<bool>* useGlobal);

private:
    /// What all rows are linked to. Valid while the table is being built.
    struct CSharedByRows {
        const DataModel::IConstParam* messageChannel = nullptr;
        const DataModel::IConstParam* messageNumber = nullptr;
        Link* learnExclusiveLink = nullptr;
        Link* channelMasterLink = nullptr;
        Link* enableMasterLink = nullptr;
        Link* responseMasterLink = nullptr;
    };

    void AddHeaders(Table& table) override;
    void AddMasters(Table& table) override;
    void AddSetting(Table& table, int index, const DataModel::Objects::IConstParamInfo& param) override;

    void PrepareLearning();
    void AddLearnButton(Table& table, DataModel::IParam& channel, DataModel::IParam& number);
    /// Returns the switch of a link that copies the source into the target; it starts off.
    DataModel::IParam& MakeLearnLink(const DataModel::IConstParam& source, DataModel::IParam& target);

    void AddNumberBox(Table& table, DataModel::IParam& param);
    void AddResponseList(Table& table, DataModel::IParam& response);
    void AddRangeEnd(Table& table, DataModel::IParam& end);
    DataModel::Objects::CParamInfo DescribeChannel() const;

    const EDirection m_direction;
    const IConstMIDICCMessage& m_lastMessage;
    IMIDICCSettings& m_settings;
    CSharedByRows m_shared;
};

}  // namespace Quarn::Audio::Plugin
