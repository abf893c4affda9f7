/*
 * Saves a small document step by step, moves back and forth through the steps and checks the
 * restored values and the events. The history holds a pointer to the document, so a test edits the
 * document, then saves or updates, and later finds the document itself rewritten by Undo or Redo.
 * Steps share values that equal those of their base, and several cases check that this sharing
 * cannot be noticed from outside.
 */
#include "Quarn/Serialization/IncrementalHistoryManager.h"

#include <gtest/gtest.h>

#include "Quarn/Serialization/IncrementalMemDataObject.h"
#include "Quarn/Serialization/NamedValues.h"
#include "Tests/Support/EventCounter.h"
#include "Tests/Support/PrintCharString.h"

namespace Quarn::Serialization {
namespace {

/// Writes its flag only when it is set.
struct SDocument : ISerializable {
    bool Serialize(IWriteDataStream& stream) const override {
        return stream.WriteFloat("gain", gain) && stream.WriteObject("title", title) &&
               (!flag || stream.WriteBool("flag", true));
    }
    bool DeSerialize(const IReadDataStream& stream) override {
        // An omitted flag means false. It has to be reset first because a failed ReadBool leaves
        // it as it is, and the result is ignored because a missing flag is no error.
        flag = false;
        stream.ReadBool("flag", flag);
        return stream.ReadFloat("gain", gain) && stream.ReadObject("title", title);
    }

    float gain = 0;
    TSerializableNamedValue<char*> title{"title", "first"};
    bool flag = false;
};

struct IncrementalHistory : testing::Test {
    void SaveGain(float gain) {
        document.gain = gain;
        history.SaveState();
    }
    /// How often the undo event and the redo event fired since the last call.
    std::pair<int, int> TakeEvents() { return {undoEvents.TakeCount(), redoEvents.TakeCount()}; }

    // The order of these members matters: the history takes the address of the document, and the
    // counters attach to events of the history, so each must be constructed before the next and
    // destroyed after it.
    SDocument document;
    CIncrementalHistoryManager history{&document, 3};
    Testing::CEventCounter undoEvents{history.GetUndoChangedEvent()};
    Testing::CEventCounter redoEvents{history.GetRedoChangedEvent()};
};

TEST(IncrementalMemDataObject, SharesWhatEqualsItsBase) {
    SDocument document;
    CIncrementalMemDataObject base(nullptr), next(&base);
    document.Serialize(base);
    document.Serialize(next);
    EXPECT_TRUE(next.IsUnchanged());
    next.WriteFloat("gain", 1);
    EXPECT_FALSE(next.IsUnchanged());
    // Changing the gain must not copy the title: both objects return the same buffer.
    EXPECT_EQ(next.FindBuffer("title"), base.FindBuffer("title"));
}

TEST_F(IncrementalHistory, FiresItsEventsOnlyWhenAvailabilityChanges) {
    // The first save gives the starting state, and the second equals it and adds no step. So there
    // is nothing to undo and no event.
    SaveGain(1);
    SaveGain(1);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(TakeEvents(), std::pair(0, 0));
    // Saving 2 makes undo available and fires once. Saving 3 leaves it available and fires
    // nothing.
    SaveGain(2);
    SaveGain(3);
    EXPECT_EQ(TakeEvents(), std::pair(1, 0));
    history.Undo();
    EXPECT_EQ(TakeEvents(), std::pair(0, 1));
    history.Undo();
    // The second Undo already reached the first state, so this one changes nothing and fires
    // nothing.
    history.Undo();
    EXPECT_EQ(document.gain, 1);
    EXPECT_EQ(TakeEvents(), std::pair(1, 0));
    history.Redo();
    EXPECT_EQ(document.gain, 2);
    EXPECT_EQ(TakeEvents(), std::pair(1, 0));
    // The step with gain 3 could still be redone. Saving 4 discards it, so redo becomes
    // unavailable.
    SaveGain(4);
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(TakeEvents(), std::pair(0, 1));
    history.Clear();
    history.Clear();
    EXPECT_EQ(TakeEvents(), std::pair(1, 0));
}

TEST_F(IncrementalHistory, SharedValuesOutliveTheStepsDroppedAtTheLimit) {
    // With the title changed below, five states are saved, of which three remain: gain 3, gain 4,
    // and gain 4 with the new title. The text "first" was written with the dropped first state and
    // shared by those after it, so it must not vanish with that state.
    for (const float gain : {1, 2, 3, 4}) SaveGain(gain);
    document.title.value = "second";
    history.SaveState();
    while (history.CanUndo()) history.Undo();
    EXPECT_EQ(document.gain, 3);
    EXPECT_EQ(document.title.value, "first");
    while (history.CanRedo()) history.Redo();
    EXPECT_EQ(document.title.value, "second");
}

TEST_F(IncrementalHistory, OmittingAValueIsAChange) {
    document.flag = true;
    history.SaveState();
    // Now the flag is not written at all. If the missing value were taken as equal to the base,
    // this save would add no step and Undo could not bring the flag back.
    document.flag = false;
    history.SaveState();
    history.Undo();
    EXPECT_TRUE(document.flag);
}

TEST_F(IncrementalHistory, UpdatingAStepLeavesItsNeighboursAlone) {
    // With nothing saved yet, this creates the first state. Otherwise the Undo below would have
    // nowhere to go.
    history.UpdateState();
    SaveGain(1);
    history.Undo();
    document.title.value = "updated";
    // The later step shares its title with this one. Updating must replace the text here without
    // changing it there, as the Redo below checks.
    history.UpdateState();
    history.Redo();
    EXPECT_EQ(document.title.value, "first");
    history.Undo();
    EXPECT_EQ(document.title.value, "updated");
}

}  // namespace
}  // namespace Quarn::Serialization
