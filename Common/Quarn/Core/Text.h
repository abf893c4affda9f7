#pragma once

// Helpers on C strings. All of them accept null, and the searches return -1 for no match.

namespace Quarn::Core {

constexpr const char* OrEmpty(const char* text) { return text ? text : ""; }
constexpr bool IsNullOrEmpty(const char* text) { return !text || !*text; }

int GetTextLength(const char* text);
/// Null equals only null.
bool AreEqualTexts(const char* first, const char* second);

/// The terminator counts as a character.
int FindFirstChar(const char* text, char character);
int FindLastPercent(const char* text);
/// The position of the first digit, sign, point or blank, or the length if there is none; -1 for an empty text.
int FindNumberStart(const char* text);

bool HasWildcard(const char* text);
/// Matches the whole text, case-sensitively; '*' in the pattern stands for any run of characters.
bool MatchWildcard(const char* text, const char* pattern);

}  // namespace Quarn::Core
