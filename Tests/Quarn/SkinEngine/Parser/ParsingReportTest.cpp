/*
 * Logs a message of each kind the case asks for, builds a report under the two display flags and
 * compares its caption and text with one expected string.
 */
#include "Quarn/SkinEngine/Parser/ParsingReport.h"

#include <gtest/gtest.h>

#include "Tests/Support/PrintCharString.h"

namespace Quarn::SkinEngine {
namespace {

TEST(ParsingReport, IsChosenByTheMostSevereMessageThatIsShown) {
    // Errors need no flag, so the second case still reports "e" while hiding "i" and "w". With
    // information alone, the line loses its "info: " prefix and a success line follows.
    const struct {
        bool hasError, showWarnings, showInformation;
        const char* report;
    } cases[] = {
        {true, true, true,
         "Skin Parsing Error|There were errors while parsing the skin:\n- info: i\n- warning: w\n- error: e"},
        {true, false, false, "Skin Parsing Error|There were errors while parsing the skin:\n- error: e"},
        {false, true, false, "Skin Parsing Warning|There were warnings while parsing the skin:\n- warning: w"},
        {false, false, true,
         "Skin Parsing Info|Information logged during skin parsing:\n- i\n- Skin parsing successful"},
        {false, false, false, "nothing"},
    };
    for (const auto& [hasError, showWarnings, showInformation, expected] : cases) {
        CoreUtilities::CMemMessageLog log;
        log.Log(Core::EMessageKind::Information, "i");
        log.Log(Core::EMessageKind::Warning, "w");
        if (hasError) log.Log(Core::EMessageKind::Error, "e");
        const auto report = BuildSkinParsingReport(log, showWarnings, showInformation);
        // A missing report reads as "nothing", which no built report can equal because its joined
        // string holds a "|".
        EXPECT_EQ(report ? report->caption + "|" + report->text : "nothing", expected);
    }
}

}  // namespace
}  // namespace Quarn::SkinEngine
