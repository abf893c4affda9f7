#include "Quarn/Audio/Plugin/Settings/MIDICCMessage.h"

namespace Quarn::Audio::Plugin {

void CMIDICCMessage::Store(int channel, int number, int value, bool force) {
    bool changed = m_channel.exchange(channel) != channel;
    changed |= m_number.exchange(number) != number;
    changed |= m_value.exchange(value) != value;
    if (changed || force) m_changed.Notify();
}

CConstMIDICCMessageTimerProxy::CConstMIDICCMessageTimerProxy(const IConstMIDICCMessage& source,
                                                             System::ITimerProvider& timers)
    : m_source(source),
      m_listener(source.GetEventProvider(), [this] { OnSourceChanged(); }),
      m_timer(timers, [this] { OnTimer(); }) {
    m_timer.Start(m_refreshTime);
}

void CConstMIDICCMessageTimerProxy::SetRefreshTime(int milliseconds) {
    m_refreshTime = milliseconds;
    m_timer.Start(milliseconds);
}

void CConstMIDICCMessageTimerProxy::OnTimer() {
    if (m_sourceChanged.exchange(false)) m_changed.Notify();
}

}  // namespace Quarn::Audio::Plugin
