#pragma once

#include "Quarn/Containers/Vector.h"
#include "Quarn/Core/EventProvider.h"
#include "Quarn/Core/Lifecycle.h"

namespace Quarn::DataModel {

/// A model object whose value is a number of items.
class IConstCollection : public virtual Containers::IConstCount, public virtual Core::IDisconnect {
public:
    /// Fires with the new count before items are created or destroyed.
    virtual Core::TIArgEventProvider<int>& GetCountChangingEventProvider() const = 0;
    /// Fires after they have been.
    virtual Core::IEventProvider& GetCountChangedEventProvider() const = 0;
};

class ICollection : public virtual IConstCollection, public virtual Containers::ICount {};

}  // namespace Quarn::DataModel
