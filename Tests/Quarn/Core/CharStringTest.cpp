/*
 * Covers the owning text class and the tokenizer built around it: buffer handling, comparison,
 * search, editing, extraction and formatting. Many cases sit at the edges, where a position is out
 * of range, an argument points into the text being changed, or the terminator could be mistaken
 * for a character.
 */
#include "Quarn/Core/CharString.h"

#include <gmock/gmock.h>

#include "Quarn/Core/StringTokenizer.h"
#include "Tests/Support/PrintCharString.h"

namespace Quarn::Core {
namespace {

using testing::ElementsAre;

TEST(CharString, ShowsNothingOfAnEmptiedBuffer) {
    CCharString text = "stale";
    // Emptying with false leaves a buffer behind. The first Detach therefore still returns one,
    // and the second returns null because ownership has already been handed over.
    text.Empty(false);
    EXPECT_STREQ(text.GetString(), "");
    EXPECT_TRUE(text.IsEqual(nullptr));
    EXPECT_STREQ(text.Duplicate().get(), "");
    EXPECT_STREQ(text.Detach().get(), "");
    EXPECT_EQ(text.Detach(), nullptr);
}

TEST(CharString, GrowsFromAnAttachedBuffer) {
    CCharString text;
    text.Attach(CCharString("ab").Duplicate());
    // The capacity counts the terminator: two characters need three places.
    EXPECT_EQ(text.GetCapacity(), 3);
    text.Append("c");
    text.Reserve(50);
    EXPECT_EQ(text, "abc");
    EXPECT_GT(text.GetCapacity(), 50);
}

TEST(CharString, TakesArgumentsThatPointIntoItself) {
    CCharString text = "abc";
    text.Append(text);
    // The argument points at the \"bc\" at index 4 of \"abcabc\". Inserting it at 1 gives
    // \"abcbcabc\", provided the source is still readable while the buffer moves or is replaced.
    text.Insert(text.GetCharPointer(4), 1);
    EXPECT_EQ(text, "abcbcabc");
    text.Format("[%s]", text.GetString());
    // The text is now \"[abcbcabc]\", so index 7 is the start of its last three characters, which
    // the assignment must keep before overwriting them.
    text.Assign(text.GetCharPointer(7));
    EXPECT_EQ(text, "bc]");
}

TEST(CharString, OrdersByUnsignedBytesAndLowersOnlyAscii) {
    EXPECT_TRUE(CCharString("B").IsLess("a"));
    // Where char is signed, 0xE9 is negative and would sort before 'z'; compared as unsigned it is
    // 233 against 122.
    EXPECT_TRUE(CCharString("z").IsLess("\xE9"));
    CCharString text = "AZ[\xC9";
    text.ToLower();
    EXPECT_EQ(text, "az[\xC9");
}

TEST(CharString, SearchesUpToTheTerminator) {
    const CCharString text = "banana";
    EXPECT_EQ(text.FindChar(2, 'a'), 3);
    // The terminator can be found at the index equal to the length, 6, but a start beyond it finds
    // nothing.
    EXPECT_EQ(text.FindChar(0, '\0'), 6);
    EXPECT_EQ(text.FindChar(7, '\0'), -1);
    EXPECT_EQ(text.ReverseFindChar('n'), 4);
    EXPECT_EQ(text.ReverseFindChar('x'), -1);
    EXPECT_EQ(text.Find(2, "an"), 3);
    EXPECT_EQ(CCharString().Find(0, ""), -1);
}

TEST(CharString, ReplacesOccurrencesThatDoNotOverlap) {
    const struct {
        const char *text, *pattern, *replacement, *result;
        int count;
    } cases[] = {{"banana", "a", "xyz", "bxyznxyznxyz", 3},
                 {"abab", "ab", "", "", 2},
                 {"aaa!", "aa", "a", "aa!", 1},
                 {"abc", "b", nullptr, "ac", 1},
                 {"abc", "", "x", "abc", 0}};
    // The search goes on after the replaced part. In \"aaa!\" the pattern \"aa\" takes the first
    // two characters, and the \"a\" put in their place is not joined with the third, so the count
    // is 1. A null replacement deletes the match.
    for (const auto& [original, pattern, replacement, result, count] : cases) {
        CCharString text = original;
        EXPECT_EQ(text.Replace(pattern, replacement), count) << original;
        EXPECT_EQ(text, result);
    }
}

TEST(CharString, InsertsAndTruncatesOnlyInsideTheText) {
    CCharString text = "ab";
    // With two characters in the text, -1 and 3 are ignored, 2 appends and 0 prepends.
    for (const int position : {-1, 3, 2, 0}) text.Insert("-", position);
    text.Truncate(9);
    EXPECT_EQ(text, "-ab-");
    text.Truncate(-1);
    EXPECT_EQ(text, "");
}

TEST(CharString, NeverExtractsTheTerminatorAsText) {
    CCharString part;
    CCharString::Extract(part, "hello", 1, 10);
    // Appending a mark shows whether the length is right: a terminator counted as text would hide
    // the mark from a reader of the string.
    EXPECT_EQ(part + "!", "ello!");
    CCharString::Left(part, "hello", 9);
    EXPECT_EQ(part + "!", "hello!");
    CCharString::Left(part, "hello", 2);
    EXPECT_EQ(part, "he");
    CCharString::Extract(part, "hello", 5, 9);
    EXPECT_EQ(part, "");
}

TEST(CharString, FormatsTextOfAnyLength) {
    CCharString text = "previous";
    text.Format("%.2f dB", 1e300);
    // 1e300 prints 301 digits before the point, then \".00\" and \" dB\" add three characters
    // each.
    EXPECT_EQ(text.GetLength(), 307);
    EXPECT_TRUE(text.View().ends_with(".00 dB"));
}

TEST(StringTokenizer, EndsAPieceAtEveryDelimiter) {
    // Each delimiter closes a piece, even one without characters, so three delimiters give four
    // pieces.
    EXPECT_THAT(SplitText("a;b;;c"), ElementsAre("a", "b", "", "c"));
    EXPECT_THAT(SplitText(";a;"), ElementsAre("", "a", ""));
    EXPECT_THAT(SplitText(";"), ElementsAre("", ""));
    EXPECT_THAT(SplitText("a;b,c", ','), ElementsAre("a;b", "c"));
    EXPECT_THAT(SplitText(""), ElementsAre());
}

}  // namespace
}  // namespace Quarn::Core
