#pragma once

#include <compare>
#include <memory>
#include <string_view>

#include "Quarn/Core/DynamicVector.h"

namespace Quarn::Core {

/// 8-bit text that always carries its terminator. Comparisons are on unsigned bytes, a null C string counts as the
/// empty text, and any argument may point into the string itself.
///
/// Positions run from 0 to the length, which is the terminator's. Searches return `kNotFound` for no match.
class CCharString {
public:
    static constexpr int kNotFound = -1;

    CCharString() = default;
    CCharString(const char* text) { Assign(text); }
    explicit CCharString(std::string_view text) { AppendBuffer(text.data(), static_cast<int>(text.size())); }

    void Assign(const char* text, bool allowShrink = true);
    void AssignFrom(const CCharString& other) { Assign(other.GetString()); }
    /// Makes a terminated text the buffer, without copying it.
    void Attach(std::unique_ptr<char[]> text);
    /// Hands the buffer out, or null if there is none, and leaves the string empty.
    std::unique_ptr<char[]> Detach();
    void Empty(bool allowShrink = true) { m_buffer.SetSize(0, allowShrink); }
    /// Makes room for a text of this length.
    void Reserve(int length);

    /// Never null; valid until the string changes.
    const char* GetString() const { return IsEmpty() ? "" : m_buffer.GetData(); }
    std::string_view View() const { return {GetString(), static_cast<std::size_t>(GetLength())}; }
    int GetLength() const { return IsEmpty() ? 0 : m_buffer.GetSize() - 1; }
    int GetCapacity() const { return m_buffer.GetCapacity(); }
    bool IsEmpty() const { return m_buffer.GetSize() < 2; }
    /// Null for a position outside the text.
    const char* GetCharPointer(int position) const;
    std::unique_ptr<char[]> Duplicate() const;
    /// Reads a leading number as `ParseDouble` does. Without one the value is 0 and the result false.
    bool ToDouble(double& value) const;

    bool IsEqual(const char* text) const { return View() == (text ? text : ""); }
    bool IsEqual(const CCharString& other) const { return View() == other.View(); }
    bool IsNotEqual(const char* text) const { return !IsEqual(text); }
    bool IsNotEqual(const CCharString& other) const { return !IsEqual(other); }
    bool IsLess(const CCharString& other) const { return View() < other.View(); }
    bool operator==(const char* text) const { return IsEqual(text); }
    bool operator==(const CCharString& other) const { return IsEqual(other); }
    std::strong_ordering operator<=>(const CCharString& other) const { return View() <=> other.View(); }

    int FindChar(int start, char character) const;
    int ReverseFindChar(char character) const;
    /// Nothing is found from the terminator on, not even the empty pattern.
    int Find(int start, const char* pattern) const;
    /// Counts from left to right without overlap; an empty pattern never occurs.
    int CountOccurrences(const char* pattern) const;

    void Append(const char* text, bool allowShrink = false);
    void Append(const CCharString& other) { AppendBuffer(other.GetString(), other.GetLength(), true); }
    void AppendBuffer(const char* bytes, int count, bool allowShrink = false);
    CCharString& operator+=(const CCharString& other) {
        Append(other);
        return *this;
    }
    friend CCharString operator+(CCharString left, const CCharString& right) {
        left += right;
        return left;
    }

    /// Does nothing for a position outside the text.
    void Insert(const char* text, int position);
    void Truncate(int position, bool allowShrink = true);
    /// Changes A to Z only.
    void ToLower();
    /// Replaces the occurrences that `CountOccurrences` counts, and returns their number.
    int Replace(const char* pattern, const char* replacement);

    /// Replaces the text by printf's, of any length. The decimal separator is a point whatever the host's locale.
    /// A format that comes from a file must be checked first.
    [[gnu::format(gnu_printf, 2, 3)]] void Format(const char* format, ...);

    /// Gives `target` the characters from `start` to `end` inclusive, as far as the source has them.
    static void Extract(CCharString& target, const CCharString& source, int start, int end);
    static void Left(CCharString& target, const CCharString& source, int count);

private:
    bool PointsIntoBuffer(const char* text) const;

    TDynamicVector<char, CExpGrowthStrategy, TMemoryCopier<char>> m_buffer;  // its size counts the terminator
};

/// `CCharString::Format` into a new string.
[[gnu::format(gnu_printf, 1, 2)]] CCharString FormatText(const char* format, ...);

}  // namespace Quarn::Core

template <>
struct std::hash<Quarn::Core::CCharString> {
    std::size_t operator()(const Quarn::Core::CCharString& text) const noexcept {
        return std::hash<std::string_view>()(text.View());
    }
};
