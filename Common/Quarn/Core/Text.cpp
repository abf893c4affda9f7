/*
 * Searches and compares C strings with null allowed, turning found pointers into positions, and
 * matches wildcards by backtracking without recursion.
 */
#include "Quarn/Core/Text.h"

#include <cstring>

namespace Quarn::Core {

namespace {

int PositionOf(const char* found, const char* text) { return found ? static_cast<int>(found - text) : -1; }

}  // namespace

int GetTextLength(const char* text) { return static_cast<int>(std::strlen(OrEmpty(text))); }

bool AreEqualTexts(const char* first, const char* second) {
    return first && second ? std::strcmp(first, second) == 0 : first == second;
}

int FindFirstChar(const char* text, char character) {
    return text ? PositionOf(std::strchr(text, character), text) : -1;
}

int FindLastPercent(const char* text) { return text ? PositionOf(std::strrchr(text, '%'), text) : -1; }

int FindNumberStart(const char* text) {
    return IsNullOrEmpty(text) ? -1 : static_cast<int>(std::strcspn(text, ".+- 0123456789"));
}

bool HasWildcard(const char* text) { return FindFirstChar(text, '*') >= 0; }

bool MatchWildcard(const char* text, const char* pattern) {
    text = OrEmpty(text);
    pattern = OrEmpty(pattern);
    const char* afterStar = nullptr;
    const char* afterRun = nullptr;  // where the run that the last star stands for ends
    while (*text) {
        if (*pattern == '*') {
            afterStar = ++pattern;
            afterRun = text;
        } else if (*pattern == *text) {
            ++pattern;
            ++text;
        } else if (afterStar) {
            // The last star takes one more character and matching resumes behind it: "aab" against
            // "*ab" fails at the second a, then succeeds from there. Earlier stars need no retry,
            // as longer runs for them would only leave less text for the last one.
            pattern = afterStar;
            text = ++afterRun;
        } else {
            return false;
        }
    }
    // With the text used up, the rest of the pattern may hold nothing but stars.
    return pattern[std::strspn(pattern, "*")] == '\0';
}

}  // namespace Quarn::Core
