/*
 * Checks wildcard matching and small text searches. A pattern has to cover the whole text and
 * respects case, and the searches accept null.
 */
#include "Quarn/Core/Text.h"

#include <gtest/gtest.h>

namespace Quarn::Core {
namespace {

TEST(MatchWildcard, MatchesTheWholeText) {
    const struct {
        const char *text, *pattern;
        bool matches;
    } cases[] = {{"abc", "a*", true},    {"abc", "*c", true},     {"", "**", true},     {"a*b", "a*", true},
                 {"aaab", "*aab", true}, {"abcbc", "a*bc", true}, {"abc", "*b", false}, {"a", "", false},
                 {"abc", "A*", false},   {"ab", "a*b*c", false}};
    // A star must be able to take more after a failed try: for \"*aab\" in \"aaab\" it first takes
    // nothing, fails at the third a, and then takes one. A star in the text is an ordinary
    // character.
    for (const auto& [text, pattern, matches] : cases) {
        EXPECT_EQ(MatchWildcard(text, pattern), matches) << text << " against " << pattern;
    }
}

TEST(Text, SearchesFindPositionsAndAcceptNull) {
    EXPECT_EQ(FindLastPercent("5% of 10%!"), 8);
    EXPECT_EQ(FindLastPercent(nullptr), -1);
    EXPECT_EQ(FindFirstChar("abc", '\0'), 3);
    EXPECT_EQ(FindFirstChar(nullptr, 'a'), -1);
    EXPECT_EQ(FindNumberStart("dB-3"), 2);
    // Without a number the result is the length of the text, not -1.
    EXPECT_EQ(FindNumberStart("off"), 3);
    EXPECT_EQ(FindNumberStart(""), -1);
    EXPECT_TRUE(AreEqualTexts(nullptr, nullptr));
    EXPECT_FALSE(AreEqualTexts(nullptr, ""));
}

}  // namespace
}  // namespace Quarn::Core
