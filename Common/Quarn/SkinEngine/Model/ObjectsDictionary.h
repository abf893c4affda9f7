#pragma once

#include <unordered_map>

#include "Quarn/Core/CharString.h"
#include "Quarn/Core/EventProvider.h"
#include "Quarn/Core/MessageLog.h"
#include "Quarn/Runtime/DynamicObjectsDictionary.h"

namespace Quarn::SkinEngine {

/// A dictionary that reports its changes, and logs duplicate identifiers and failed lookups. [the model's thread]
class ISkinDynamicObjectsDictionary : public virtual Runtime::IDynamicObjectsDictionary {
public:
    struct Entry {
        const char* id;
        Runtime::IDynamicObject& object;
    };
    using Event = Core::TIArgEventProvider<const Entry&>;

    /// The log is borrowed and may be null. Returns the previous one.
    virtual Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) = 0;
    virtual Core::IMessageLog* GetMessageLog() const = 0;

    virtual Event& GetAddedEvent() const = 0;
    /// Fires while the entry can still be found, and not at all for `RemoveAll`.
    virtual Event& GetRemovedEvent() const = 0;
};

class CDynamicObjectsDictionary : public virtual ISkinDynamicObjectsDictionary {
public:
    explicit CDynamicObjectsDictionary(Core::IMessageLog* log = nullptr) : m_log(log) {}

    void RemoveAll() override { m_objects.clear(); }
    bool Add(const char* id, Core::TOwnership<Runtime::IDynamicObject> object) override;
    Core::TOwnership<Runtime::IDynamicObject> Detach(const char* id) override;
    void Remove(const char* id) override { Detach(id); }
    Runtime::IDynamicObject* Find(const char* id) const override;

    std::unique_ptr<Containers::IIterator<Runtime::IDynamicObject>> CreateIterator() override;
    std::unique_ptr<Containers::IConstIterator<Runtime::IDynamicObject>> CreateConstIterator() const override;
    std::unique_ptr<Containers::IConstValueIterator<const char*>> CreateNamesIterator() const override;

    Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) override { return std::exchange(m_log, log); }
    Core::IMessageLog* GetMessageLog() const override { return m_log; }
    Event& GetAddedEvent() const override { return m_added; }
    Event& GetRemovedEvent() const override { return m_removed; }

private:
    using Map = std::unordered_map<Core::CCharString, Core::TOwnership<Runtime::IDynamicObject>>;

    Map m_objects;
    Core::IMessageLog* m_log;
    mutable Core::TArgEventProvider<const Entry&> m_added;
    mutable Core::TArgEventProvider<const Entry&> m_removed;
};

}  // namespace Quarn::SkinEngine
