#pragma once

#include <string>
#include <utility>

#include "Quarn/DataModel/CaptureEvents.h"

namespace Quarn::Testing {

/// Spells out the events of a model object: "[" for a capture, "v" for a change of the value, "]" for a release.
class CGestureLog {
public:
    template <class Object>
    explicit CGestureLog(const Object& object)
        : m_listeners(
              object, [this] { m_events += 'v'; }, [this](bool captured) { m_events += captured ? '[' : ']'; }) {}

    /// What has happened since the last call.
    std::string Take() { return std::exchange(m_events, {}); }

private:
    std::string m_events;
    DataModel::CSourceListeners m_listeners;
};

}  // namespace Quarn::Testing
