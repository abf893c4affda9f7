#pragma once

#include "Quarn/Audio/Plugin/Settings/AutomationSetting.h"
#include "Quarn/Audio/Plugin/Settings/MIDICCMessage.h"
#include "Quarn/Audio/Plugin/Settings/MIDICCSetting.h"

namespace Quarn::Audio::Plugin {

/// The MIDI and automation settings of one instance. The lists never change their length. [any thread]
class IMIDIController {
public:
    /// One for each input parameter, "Bypass" first.
    virtual IMIDICCSettings& GetMIDIInputSettings() = 0;
    virtual const IConstMIDICCSettings& GetMIDIInputSettings() const = 0;
    /// One for each output parameter.
    virtual IMIDICCSettings& GetMIDIOutputSettings() = 0;
    virtual const IConstMIDICCSettings& GetMIDIOutputSettings() const = 0;
    /// One for each output parameter.
    virtual IAutomationSettings& GetAutomationOutputSettings() = 0;
    virtual const IConstAutomationSettings& GetAutomationOutputSettings() const = 0;

    /// The last control change that came in, for MIDI learn.
    virtual CMIDICCMessage& GetLastMessage() = 0;
    virtual ~IMIDIController() = default;
};

class CMIDIController : public IMIDIController {
public:
    CMIDIController(int outputCount, int inputCount)
        : m_inputs(inputCount), m_outputs(outputCount), m_automation(outputCount) {}

    CMIDICCSettings& GetMIDIInputSettings() override { return m_inputs; }
    const CMIDICCSettings& GetMIDIInputSettings() const override { return m_inputs; }
    CMIDICCSettings& GetMIDIOutputSettings() override { return m_outputs; }
    const CMIDICCSettings& GetMIDIOutputSettings() const override { return m_outputs; }
    CAutomationSettings& GetAutomationOutputSettings() override { return m_automation; }
    const CAutomationSettings& GetAutomationOutputSettings() const override { return m_automation; }
    CMIDICCMessage& GetLastMessage() override { return m_lastMessage; }

private:
    CMIDICCSettings m_inputs;
    CMIDICCSettings m_outputs;
    CAutomationSettings m_automation;
    CMIDICCMessage m_lastMessage;
};

}  // namespace Quarn::Audio::Plugin
