/*
 * Edits and searches a text held in a growable buffer, whose size counts the terminator as well.
 * Methods that change the length therefore resize to length plus one and keep a zero at the end.
 * Resizing may move the buffer, so `Assign` and `AppendBuffer` first copy an argument that points
 * into it. Formatted text is printed into a `std::string`, gets a decimal point whatever the
 * locale, and only then reaches the buffer.
 */
#include "Quarn/Core/CharString.h"

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <functional>
#include <string>

#include "Quarn/Core/NumberText.h"
#include "Quarn/Core/Text.h"

namespace Quarn::Core {

namespace {

constexpr std::size_t kNone = std::string_view::npos;

int ToPosition(std::size_t index) { return index == kNone ? CCharString::kNotFound : static_cast<int>(index); }

std::string Print(const char* format, std::va_list arguments) {
    const auto print = [&](char* buffer, std::size_t size) {
        // Printing uses up a `va_list`, and the same arguments are printed several times, so each
        // pass works on a copy.
        std::va_list copy;
        va_copy(copy, arguments);
        const int length = std::vsnprintf(buffer, size, format, copy);
        va_end(copy);
        // A negative length reports a failed print, which here becomes an empty text.
        return std::max(length, 0);
    };
    // The first pass only measures. The second also writes a terminator, hence the size plus one.
    std::string text(print(nullptr, 0), '\0');
    print(text.data(), text.size() + 1);
    return text;
}

// The locale belongs to the host and must not be switched, so its separator is put right afterwards. Printing the
// format up to each floating-point conversion tells where that number begins in the text.
std::string PrintWithDecimalPoint(const char* format, std::va_list arguments) {
    std::string text = Print(format, arguments);
    const char separator = *std::localeconv()->decimal_point;
    if (separator == '.') return text;

    const std::string_view pattern = format;
    const auto printedLength = [&](std::size_t count) {
        return Print(std::string(format, count).c_str(), arguments).size();
    };
    for (std::size_t start = pattern.find('%'); start != kNone;) {
        // The set includes `%`, so that `%%` is passed over as a pair and its second half does not
        // start a conversion.
        const std::size_t conversion = pattern.find_first_of("%diouxXcspeEfFgGaA", start + 1);
        if (conversion == kNone) break;
        if (std::strchr("eEfFgGaA", pattern[conversion])) {
            // With a comma locale, "%d: %.1f" prints 5 and 2.5 as "5: 2,5". The format up to the
            // second `%` prints 3 characters, and up to its `f` 6, so only positions 3 to 5 are
            // changed. Commas in plain text or in `%s` arguments stay.
            std::replace(text.begin() + printedLength(start), text.begin() + printedLength(conversion + 1), separator,
                         '.');
        }
        start = pattern.find('%', conversion + 1);
    }
    return text;
}

}  // namespace

void CCharString::Assign(const char* text, bool allowShrink) {
    if (!text) return Empty();
    if (PointsIntoBuffer(text)) return Assign(CCharString(text).GetString(), allowShrink);

    const int size = GetTextLength(text) + 1;
    m_buffer.TNCDynamicVector::SetSize(size, allowShrink);
    std::memcpy(m_buffer.GetData(), text, size);
}

void CCharString::Attach(std::unique_ptr<char[]> text) {
    // The length is found by scanning, so the text must be terminated.
    const int size = text ? GetTextLength(text.get()) + 1 : 0;
    m_buffer.Attach(std::move(text), size);
}

std::unique_ptr<char[]> CCharString::Detach() {
    // An emptied buffer may still hold its old text.
    if (IsEmpty() && m_buffer.GetData()) m_buffer[0] = '\0';
    return m_buffer.Detach();
}

void CCharString::Reserve(int length) {
    // The terminator takes one place: a capacity of 8 is enough for 7 characters, but not for 8.
    if (length < GetCapacity()) return;
    const int size = m_buffer.GetSize();
    m_buffer.SetSize(length + 1, false);
    // Gives back the size but not the memory, as shrinking is not allowed.
    m_buffer.SetSize(size, false);
}

const char* CCharString::GetCharPointer(int position) const {
    // The position just after the last character is valid and leads to the terminator, which lets
    // `Insert` add at the end.
    return position >= 0 && position <= GetLength() ? GetString() + position : nullptr;
}

std::unique_ptr<char[]> CCharString::Duplicate() const {
    // `make_unique` fills the array with zeros, so the copy below needs no terminator of its own.
    auto copy = std::make_unique<char[]>(GetLength() + 1);
    View().copy(copy.get(), GetLength());
    return copy;
}

bool CCharString::ToDouble(double& value) const { return ParseDouble(GetString(), value) > 0; }

int CCharString::FindChar(int start, char character) const {
    // The view includes the terminator, so a search for `'\0'` in "abc" finds 3.
    return ToPosition(std::string_view(GetString(), GetLength() + 1).find(character, start));
}

int CCharString::ReverseFindChar(char character) const {
    return ToPosition(std::string_view(GetString(), GetLength() + 1).rfind(character));
}

int CCharString::Find(int start, const char* pattern) const {
    return start < GetLength() ? ToPosition(View().find(OrEmpty(pattern), start)) : kNotFound;
}

int CCharString::CountOccurrences(const char* pattern) const {
    const int patternLength = GetTextLength(pattern);
    // An empty pattern would be found at the same place forever.
    if (patternLength == 0) return 0;

    int count = 0;
    // Matches do not overlap: "aa" occurs once in "aaa", as the search resumes at 2.
    for (int found = Find(0, pattern); found != kNotFound; found = Find(found + patternLength, pattern)) ++count;
    return count;
}

void CCharString::Append(const char* text, bool allowShrink) { AppendBuffer(text, GetTextLength(text), allowShrink); }

void CCharString::AppendBuffer(const char* bytes, int count, bool allowShrink) {
    if (count <= 0) return;
    if (PointsIntoBuffer(bytes)) return AppendBuffer(std::string(bytes, count).data(), count, allowShrink);

    const int length = GetLength();
    m_buffer.SetSize(length + count + 1, allowShrink);
    std::memcpy(m_buffer.GetData() + length, bytes, count);
    m_buffer[length + count] = '\0';
}

void CCharString::Insert(const char* text, int position) {
    if (!text || !GetCharPointer(position)) return;
    // Built before the cut, which would destroy the rest of the text. Inserting "cd" into "abef"
    // at 2 makes the tail "cdef", cuts to "ab" and appends.
    const CCharString tail = CCharString(text) + GetCharPointer(position);
    Truncate(position, false);
    Append(tail.GetString());
}

void CCharString::Truncate(int position, bool allowShrink) {
    position = std::max(position, 0);
    if (position >= GetLength()) return;
    m_buffer[position] = '\0';
    m_buffer.SetSize(position + 1, allowShrink);
}

void CCharString::ToLower() {
    for (char& character : m_buffer) {
        // Changes ASCII letters only, so the locale has no influence and the bytes of multibyte
        // UTF-8 characters stay intact.
        if (character >= 'A' && character <= 'Z') character += 'a' - 'A';
    }
}

int CCharString::Replace(const char* pattern, const char* replacement) {
    const int count = CountOccurrences(pattern);
    if (count == 0) return 0;

    const int patternLength = GetTextLength(pattern);
    // "a-b-c" with "-" replaced by "--" gives 5 + (2 - 1) * 2 = 7.
    const int newLength = GetLength() + (GetTextLength(replacement) - patternLength) * count;
    // Building the result apart from the original lets the pattern and the replacement point into
    // this very text.
    CCharString result;
    if (newLength > 0) {
        result.m_buffer.Attach(std::make_unique<char[]>(newLength + 1), newLength + 1);
        char* output = result.m_buffer.GetData();
        int resume = 0;
        for (int found = Find(0, pattern); found != kNotFound; found = Find(resume, pattern)) {
            output = std::copy(GetString() + resume, GetString() + found, output);
            output = std::copy_n(replacement, GetTextLength(replacement), output);
            resume = found + patternLength;
        }
        std::copy(GetString() + resume, GetString() + GetLength(), output);
    }
    *this = std::move(result);
    return count;
}

void CCharString::Format(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    Assign(PrintWithDecimalPoint(format, arguments).c_str(), false);
    va_end(arguments);
}

void CCharString::Extract(CCharString& target, const CCharString& source, int start, int end) {
    start = std::max(start, 0);
    // `end` is inclusive: 1 to 3 of "abcdef" is "bcd".
    end = std::min(end, source.GetLength() - 1);
    target = start <= end ? CCharString(source.View().substr(start, end - start + 1)) : CCharString();
}

void CCharString::Left(CCharString& target, const CCharString& source, int count) {
    Extract(target, source, 0, std::max(count, 0) - 1);
}

bool CCharString::PointsIntoBuffer(const char* text) const {
    // `std::less` orders pointers into unrelated arrays, which a plain `<` does not promise. The
    // whole capacity counts, not just the current text.
    const std::less<const char*> isBefore;
    return !isBefore(text, m_buffer.GetData()) && isBefore(text, m_buffer.GetData() + GetCapacity());
}

CCharString FormatText(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    CCharString text(PrintWithDecimalPoint(format, arguments));
    va_end(arguments);
    return text;
}

}  // namespace Quarn::Core
