#pragma once

#include <cstdint>

namespace Quarn::SkinEngine {

/// What reading documents may cost, so that the cost follows their size whatever their DOCTYPE holds. The work is
/// counted in units where it is done: each byte that reading allocates is a unit, and work that allocates nothing is
/// weighed in units of about the same time. The documents may spend `kUnitsPerByte` units for each of their bytes and
/// `kAllowance` more; at some 4 ns a unit, the limit of 2 MB is a quarter of a second's work and 64 MB of memory. A
/// skin's load reads all of its files on one budget (`CLoadBudget`). [one thread: the reader's]
class CReadingBudget {
public:
    static constexpr std::uint64_t kUnitsPerByte = 16;
    static constexpr std::uint64_t kAllowance = std::uint64_t{32} << 20;

    /// Each block allocated costs this on top of its bytes, so that a text as short as a name costs at least the
    /// blocks that it takes.
    static constexpr std::uint64_t kBlockCost = 32;
    /// What an expansion costs for the reader that it pushes, once that is given back: making it, filling its buffers
    /// and taking it down again, whatever the text, some 1 µs. The text that it reads is spent on where the reader
    /// uses it.
    static constexpr std::uint64_t kExpansionCost = 512;
    /// What an expansion in the content costs on top: the reader ends it by throwing and catching an exception, some
    /// 6 to 10 µs.
    static constexpr std::uint64_t kContentExpansionCost = 2048;
    /// What the work that allocates nothing costs: a step of the entity measure; an attribute that the DOCTYPE
    /// declares for an element, looked at for each element of that name; an element or an attribute that the DOCTYPE
    /// adds, by an expansion or a default, which then goes through all that the document's own do; a character that
    /// the reader reads from an entity's text into the content, or that a default or a namespace declaration of the
    /// DOCTYPE gives an element, which the reader goes over several times; a namespace declaration of an open element,
    /// passed over to resolve a prefix.
    static constexpr std::uint64_t kMeasureStepCost = 16;
    static constexpr std::uint64_t kDeclaredAttributeCost = 16;
    static constexpr std::uint64_t kAddedElementCost = 512;
    static constexpr std::uint64_t kAddedAttributeCost = 512;
    static constexpr std::uint64_t kCharacterCost = 2;
    static constexpr std::uint64_t kNamespaceLookupCost = 1;

    /// `documentSize` in bytes.
    explicit CReadingBudget(std::uint64_t documentSize);

    /// Raises the limit by what another document of `size` bytes may spend.
    void AddDocument(std::uint64_t size);
    /// Of every document that the limit allows for.
    std::uint64_t GetDocumentBytes() const { return m_documentBytes; }

    /// Counts `units` more, and returns false once more has been spent than the limit; it then stays spent.
    bool Spend(std::uint64_t units);
    /// Counts `units` fewer, for memory given back beyond what using it cost. A spent budget stays spent.
    void Refund(std::uint64_t units) { m_spent -= units < m_spent ? units : m_spent; }
    bool IsSpent() const { return m_isSpent; }
    std::uint64_t GetSpent() const { return m_spent; }
    std::uint64_t GetLimit() const { return m_limit; }

private:
    std::uint64_t m_limit;
    std::uint64_t m_documentBytes;
    std::uint64_t m_spent = 0;
    bool m_isSpent = false;
};

}  // namespace Quarn::SkinEngine
