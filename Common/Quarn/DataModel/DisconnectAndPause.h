#pragma once

#include "Quarn/Core/Lifecycle.h"

namespace Quarn::DataModel {

/// The face through which a model owns its links.
class IDisconnectAndPause : public virtual Core::IDisconnect {
public:
    /// A paused link forwards nothing; resuming brings its targets up to date.
    virtual void SetPaused(bool paused) = 0;
};

}  // namespace Quarn::DataModel
