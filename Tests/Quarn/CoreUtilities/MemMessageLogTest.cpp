/*
 * Checks the message log kept in memory: queries by kind include the kinds above the given one,
 * and a verbosity limit governs both storing and counting.
 */
#include "Quarn/CoreUtilities/MemMessageLog.h"

#include <gtest/gtest.h>

namespace Quarn::CoreUtilities {
namespace {

using enum Core::EMessageKind;

TEST(MemMessageLog, CountsAndClearsByKind) {
    CMemMessageLog log;
    log.Log(Information, "first");
    log.Log(Warning, "second");
    log.Log(Information, "third");
    EXPECT_EQ(log.CountFrom(Error), 0);
    EXPECT_EQ(log.CountFrom(Warning), 1);

    // The warning goes, and the two information entries keep their order.
    log.ClearFrom(Warning);
    ASSERT_EQ(log.Count(), 2);
    EXPECT_STREQ(log.GetEntries()[1].text.GetString(), "third");
}

TEST(MemMessageLog, IgnoresWhatIsTooVerbose) {
    CMemMessageLog log;
    log.Log(Error, "kept, but no longer counted", 5);
    // The limit is inclusive and does not delete: the entry of verbosity 5 stays stored but is no
    // longer counted, 2 is refused and 1 is accepted.
    log.SetMaxVerbosity(1);
    log.Log(Error, "dropped", 2);
    log.Log(Error, "counted", 1);
    EXPECT_EQ(log.GetEntries().size(), 2u);
    EXPECT_EQ(log.Count(), 1);
    EXPECT_EQ(log.CountFrom(Error), 1);
}

}  // namespace
}  // namespace Quarn::CoreUtilities
