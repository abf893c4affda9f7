#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Quarn::SkinEngine {

/// The sizes of a document's entities as they are declared. The reader's own limit on entities does not apply inside
/// the DOCTYPE, so each entity is measured when it is declared, and grows whenever one that it refers to, directly or
/// not, is declared after it: before anything can expand it. A size counts the text of every reference too, which
/// also bounds how often it expands. Names and texts are in UTF-16, as the reader holds them: a code page would spell
/// some characters of names as "&", ";" or "<". Names of parameter entities begin with "%". [one thread: the reader's]
class CEntitySizes {
public:
    static constexpr std::size_t kMaxSize = 16 * 1024;

    /// The name of an entity that now expands past `kMaxSize` or refers to itself; empty when there is none.
    std::u16string Admit(std::u16string_view name, std::u16string_view value);
    /// How many steps the measure has taken: characters of texts read, references and referrers looked at.
    std::size_t GetWork() const { return m_work; }

private:
    using Id = std::size_t;
    /// Another entity and how often the text names it.
    using SLink = std::pair<Id, std::size_t>;

    struct SEntity {
        std::u16string name;
        bool isDeclared = false;
        std::size_t size = 0;          ///< of its text with the declared entities it names, at most `kMaxSize` + 1
        std::vector<SLink> referrers;  ///< declared entities that name it
        std::size_t waiting = 0;       ///< while it grows: how many of the entities it names are still to grow
        std::size_t growth = 0;        ///< while it grows: by how much
    };

    Id Find(std::u16string_view name);
    /// Counts for those that refer to `start`, directly or not, how many of the others each names, and lists them;
    /// false when `start` is among them.
    bool FindReferrers(Id start);
    /// Grows `start` by `growth` and each of those that refer to it by what it names grew, in turn; the first that
    /// passes the limit, if any.
    std::optional<Id> Grow(Id start, std::size_t growth);

    std::unordered_map<std::u16string, Id> m_ids;
    std::vector<SEntity> m_entities;
    std::vector<Id> m_affected;  ///< what the declaration being admitted grows
    std::size_t m_work = 0;
};

}  // namespace Quarn::SkinEngine
