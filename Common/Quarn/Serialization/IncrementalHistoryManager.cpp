/*
 * Undo and redo move a position along a list of snapshots and have the object read the one they
 * land on. Saving builds a snapshot on the step at that position, and adds no step when nothing
 * differs. The events fire last, once the list and the position are both settled, so a listener
 * that asks what can be undone gets the new answer.
 */
#include "Quarn/Serialization/IncrementalHistoryManager.h"

#include "Quarn/Serialization/IncrementalMemDataObject.h"

#include <utility>

namespace Quarn::Serialization {

void CIncrementalHistoryManager::Redo() {
    if (!CanRedo()) return;
    const bool couldUndo = CanUndo();
    Restore(m_doneCount + 1);
    if (!CanRedo()) m_redoChanged.Notify();
    if (!couldUndo) m_undoChanged.Notify();
}

void CIncrementalHistoryManager::Undo() {
    if (!CanUndo()) return;
    const bool couldRedo = CanRedo();
    Restore(m_doneCount - 1);
    if (!CanUndo()) m_undoChanged.Notify();
    if (!couldRedo) m_redoChanged.Notify();
}

void CIncrementalHistoryManager::SaveState() {
    if (!m_object) return;
    const bool couldRedo = CanRedo();
    const bool couldUndo = CanUndo();
    bool unchanged = false;
    Snapshot snapshot = TakeSnapshot(m_doneCount, unchanged);
    if (unchanged) return;

    m_states.resize(m_doneCount);
    m_states.push_back(std::move(snapshot));
    // With a maximum of 3, a fourth step pushes out the first and the position stays at 3. Values
    // shared with the dropped step live on in the others.
    if (m_maximum != kUnlimited && std::cmp_greater(m_states.size(), m_maximum)) m_states.erase(m_states.begin());
    m_doneCount = m_states.size();

    if (!couldUndo && CanUndo()) m_undoChanged.Notify();
    if (couldRedo) m_redoChanged.Notify();
}

void CIncrementalHistoryManager::UpdateState() {
    if (m_doneCount == 0) {
        SaveState();
        return;
    }
    bool unchanged = false;
    // The base is the step before the one replaced: with 3 steps done, the third is rebuilt on the
    // second. Steps that can be redone stay.
    m_states[m_doneCount - 1] = TakeSnapshot(m_doneCount - 1, unchanged);
}

void CIncrementalHistoryManager::Clear() {
    const bool couldRedo = CanRedo();
    const bool couldUndo = CanUndo();
    m_states.clear();
    m_doneCount = 0;
    if (couldRedo) m_redoChanged.Notify();
    if (couldUndo) m_undoChanged.Notify();
}

CIncrementalHistoryManager::Snapshot CIncrementalHistoryManager::TakeSnapshot(std::size_t count,
                                                                              bool& unchanged) const {
    auto snapshot = std::make_shared<CIncrementalMemDataObject>(count > 0 ? m_states[count - 1].get() : nullptr);
    m_object->Serialize(*snapshot);
    unchanged = snapshot->IsUnchanged();
    // Comes after the comparison, which needs the base. The base may later be dropped or replaced
    // while this snapshot lives on.
    snapshot->DropBase();
    return snapshot;
}

void CIncrementalHistoryManager::Restore(std::size_t doneCount) {
    m_doneCount = doneCount;
    // A share of our own: the object's listeners may change the history while it is being read.
    const Snapshot snapshot = m_states[doneCount - 1];
    m_object->DeSerialize(*snapshot);
}

}  // namespace Quarn::Serialization
