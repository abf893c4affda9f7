#pragma once

namespace Quarn::Core {
class IEventProvider;
}

namespace Quarn::Serialization {

/// Undo and redo over the recorded states of one object. [one thread]
class IHistoryManager {
public:
    virtual bool CanRedo() const = 0;
    virtual bool CanUndo() const = 0;
    virtual void Redo() = 0;
    virtual void Undo() = 0;
    /// Records the present state as a step after the current one and drops the steps that could have been redone.
    /// Does nothing when the state equals the current step.
    virtual void SaveState() = 0;
    /// Records the present state over the current step; `SaveState` when there is none.
    virtual void UpdateState() = 0;
    virtual void Clear() = 0;
    /// Fires when `CanRedo` changes.
    virtual Core::IEventProvider& GetRedoChangedEvent() const = 0;
    /// Fires when `CanUndo` changes.
    virtual Core::IEventProvider& GetUndoChangedEvent() const = 0;
    virtual ~IHistoryManager() = default;
};

}  // namespace Quarn::Serialization
