#pragma once

#include <cstdint>

#include "Quarn/SkinEngine/Parser/LoadWeights.h"

namespace Quarn::SkinEngine {

/// What reading documents may cost, so that the cost follows their size whatever their DOCTYPE holds. The work is
/// counted in units where it is done: each byte that reading allocates is a unit, and work that allocates nothing is
/// weighed in units of about the same time. All the work of a load spends one budget (`CLoadBudget`), whose limit is
/// the goal of `LoadWeights::kLimit`; what the reader spends of it may also come to no more than `kUnitsPerByte` units
/// for each byte of the documents and `kAllowance` more, some 0.15 s for a small file. The weights and how they were
/// measured are in `LoadWeights`. [one thread: the reader's]
class CReadingBudget {
public:
    static constexpr std::uint64_t kLimit = LoadWeights::kLimit;
    static constexpr std::uint64_t kUnitsPerByte = LoadWeights::kUnitsPerByte;
    static constexpr std::uint64_t kAllowance = LoadWeights::kReadingAllowance;

    /// Each block allocated costs this on top of its bytes, so that a text as short as a name costs at least the
    /// blocks that it takes.
    static constexpr std::uint64_t kBlockCost = LoadWeights::kBlock;
    /// What an expansion costs for the reader that it pushes, once that is given back: making it, filling its buffers
    /// and taking it down again, whatever the text, some 1 µs. The text that it reads is spent on where the reader
    /// uses it.
    static constexpr std::uint64_t kExpansionCost = LoadWeights::kExpansion;
    /// What an expansion in the content costs on top: the reader ends it by throwing and catching an exception, some
    /// 6 to 10 µs.
    static constexpr std::uint64_t kContentExpansionCost = LoadWeights::kContentExpansion;
    /// What the work that allocates nothing costs: a step of the entity measure; an attribute that the DOCTYPE
    /// declares for an element, looked at for each element of that name; an element or an attribute that the DOCTYPE
    /// adds, by an expansion or a default, which then goes through all that the document's own do; a character that
    /// the reader reads from an entity's text into the content, or that a default or a namespace declaration of the
    /// DOCTYPE gives an element, which the reader goes over several times; a namespace declaration of an open element,
    /// passed over to resolve a prefix.
    static constexpr std::uint64_t kMeasureStepCost = LoadWeights::kMeasureStep;
    static constexpr std::uint64_t kDeclaredAttributeCost = LoadWeights::kDeclaredAttribute;
    static constexpr std::uint64_t kAddedElementCost = LoadWeights::kAddedElement;
    static constexpr std::uint64_t kAddedAttributeCost = LoadWeights::kAddedAttribute;
    static constexpr std::uint64_t kCharacterCost = LoadWeights::kCharacter;
    static constexpr std::uint64_t kNamespaceLookupCost = LoadWeights::kNamespaceLookup;

    /// `documentSize` in bytes.
    explicit CReadingBudget(std::uint64_t documentSize);

    /// Raises what the reader may spend by what another document of `size` bytes allows.
    void AddDocument(std::uint64_t size);
    /// Raises what the reader may spend by the blocks of a reader, for a reading that the load pays for.
    void AllowReader(std::uint64_t units);
    /// Of every document that the reader's limit allows for.
    std::uint64_t GetDocumentBytes() const { return m_documentBytes; }

    /// Counts `units` more of the reader's work, and returns false once more has been spent than either limit; it then
    /// stays spent.
    bool Spend(std::uint64_t units);
    /// The same for work of the load's that is not the reader's, which only the load's limit bounds.
    bool SpendBesideReading(std::uint64_t units);
    /// Counts `units` fewer, for memory given back beyond what using it cost. A spent budget stays spent.
    void Refund(std::uint64_t units) {
        m_readingSpent -= units < m_readingSpent ? units : m_readingSpent;
        RefundBesideReading(units);
    }
    void RefundBesideReading(std::uint64_t units) { m_spent -= units < m_spent ? units : m_spent; }
    bool IsSpent() const { return m_isSpent; }
    std::uint64_t GetSpent() const { return m_spent; }
    /// Of what the reader spent, less what it gave back.
    std::uint64_t GetReadingSpent() const { return m_readingSpent; }
    /// Of the whole load.
    std::uint64_t GetLimit() const { return kLimit; }
    /// What the reader may spend, by the bytes of its documents.
    std::uint64_t GetReadingLimit() const { return m_readingLimit; }
    /// Whether the reader's own limit was the one passed, when the budget was spent.
    bool IsReadingLimitPassed() const { return m_isReadingLimitPassed; }

private:
    std::uint64_t m_readingLimit;
    std::uint64_t m_documentBytes;
    std::uint64_t m_spent = 0;
    std::uint64_t m_readingSpent = 0;
    bool m_isSpent = false;
    bool m_isReadingLimitPassed = false;
};

}  // namespace Quarn::SkinEngine
