#pragma once

#include <atomic>

#include "Quarn/Core/Lifecycle.h"
#include "Quarn/Core/ScopedListener.h"
#include "Quarn/System/MTEventProvider.h"
#include "Quarn/System/TimerProvider.h"

namespace Quarn::Audio::Plugin {

/// A MIDI control change. All three numbers are 0 until one has arrived.
class IConstMIDICCMessage {
public:
    /// From 1 to 16.
    virtual int GetChannel() const = 0;
    virtual int GetNumber() const = 0;
    virtual int GetValue() const = 0;
    virtual Core::IEventProvider& GetEventProvider() const = 0;
    virtual ~IConstMIDICCMessage() = default;
};

/// The setters notify only of a change.
class IMIDICCMessage : public virtual IConstMIDICCMessage {
public:
    virtual void SetChannel(int channel) = 0;
    virtual void SetNumber(int number) = 0;
    virtual void SetValue(int value) = 0;
    /// Takes all three and notifies once; with `force`, even if none has changed.
    virtual void Assign(const IConstMIDICCMessage& source, bool force) = 0;
};

/// It notifies on the thread that writes it. [any thread]
class CMIDICCMessage : public virtual IMIDICCMessage {
public:
    CMIDICCMessage() = default;
    CMIDICCMessage(int channel, int number, int value) : m_channel(channel), m_number(number), m_value(value) {}

    int GetChannel() const override { return m_channel; }
    int GetNumber() const override { return m_number; }
    int GetValue() const override { return m_value; }
    Core::IEventProvider& GetEventProvider() const override { return m_changed; }

    void SetChannel(int channel) override { Store(channel, m_number, m_value, false); }
    void SetNumber(int number) override { Store(m_channel, number, m_value, false); }
    void SetValue(int value) override { Store(m_channel, m_number, value, false); }
    void Assign(const IConstMIDICCMessage& source, bool force) override {
        Store(source.GetChannel(), source.GetNumber(), source.GetValue(), force);
    }

private:
    void Store(int channel, int number, int value, bool force);

    std::atomic<int> m_channel = 0;
    std::atomic<int> m_number = 0;
    std::atomic<int> m_value = 0;
    mutable System::CMTEventProvider m_changed;
};

/// Reads a message that another thread writes, and reports its changes once per tick of a timer at most. The source and
/// the timer provider must outlive it. [the timer's thread]
class CConstMIDICCMessageTimerProxy : public virtual IConstMIDICCMessage, public virtual Core::IRefreshTime {
public:
    CConstMIDICCMessageTimerProxy(const IConstMIDICCMessage& source, System::ITimerProvider& timers);

    int GetChannel() const override { return m_source.GetChannel(); }
    int GetNumber() const override { return m_source.GetNumber(); }
    int GetValue() const override { return m_source.GetValue(); }
    Core::IEventProvider& GetEventProvider() const override { return m_changed; }

    void SetRefreshTime(int milliseconds) override;
    int GetRefreshTime() const override { return m_refreshTime; }

private:
    void OnSourceChanged() { m_sourceChanged = true; }
    void OnTimer();

    const IConstMIDICCMessage& m_source;
    mutable Core::CEventProvider m_changed;
    std::atomic<bool> m_sourceChanged = false;
    int m_refreshTime = 50;
    Core::CScopedListener m_listener;
    System::CScopedTimer m_timer;
};

}  // namespace Quarn::Audio::Plugin
