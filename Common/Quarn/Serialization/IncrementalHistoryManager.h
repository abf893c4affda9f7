#pragma once

#include "Quarn/Core/EventProvider.h"
#include "Quarn/Serialization/HistoryManager.h"
#include "Quarn/Serialization/Serializable.h"

#include <memory>
#include <vector>

namespace Quarn::Serialization {

class CIncrementalMemDataObject;

/// A history whose steps cost memory only for the values that changed.
class CIncrementalHistoryManager : public IHistoryManager {
public:
    static constexpr int kUnlimited = -1;

    /// The object must outlive the history's use; with none, every operation does nothing.
    explicit CIncrementalHistoryManager(ISerializable* object, int maximum = kUnlimited)
        : m_object(object), m_maximum(maximum) {}

    bool CanRedo() const override { return m_doneCount < m_states.size(); }
    bool CanUndo() const override { return m_doneCount > 1; }
    void Redo() override;
    void Undo() override;
    void SaveState() override;
    void UpdateState() override;
    void Clear() override;
    Core::IEventProvider& GetRedoChangedEvent() const override { return m_redoChanged; }
    Core::IEventProvider& GetUndoChangedEvent() const override { return m_undoChanged; }

private:
    using Snapshot = std::shared_ptr<CIncrementalMemDataObject>;

    /// Builds on the last of the first `count` steps, if any.
    Snapshot TakeSnapshot(std::size_t count, bool& unchanged) const;
    void Restore(std::size_t doneCount);

    ISerializable* m_object;
    int m_maximum;                   ///< beyond this many steps the oldest is dropped
    std::vector<Snapshot> m_states;  ///< oldest first
    std::size_t m_doneCount = 0;     ///< the steps up to and including the current one
    mutable Core::CEventProvider m_undoChanged;
    mutable Core::CEventProvider m_redoChanged;
};

}  // namespace Quarn::Serialization
