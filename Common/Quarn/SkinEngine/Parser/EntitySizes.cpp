#include "Quarn/SkinEngine/Parser/EntitySizes.h"

#include <algorithm>
#include <map>
#include <ranges>

namespace Quarn::SkinEngine {

namespace {

constexpr std::size_t kPastLimit = CEntitySizes::kMaxSize + 1;

/// A text within the limit names an entity fewer than `kMaxSize` times, since each reference takes two characters at
/// least, so with sizes up to `kPastLimit` no product or sum can wrap.
std::size_t AddUpToLimit(std::size_t size, std::size_t count, std::size_t added) {
    return std::min(size + count * added, kPastLimit);
}

/// Whether a character ends the name of a reference: no declared name holds it. Of the ASCII characters, names hold
/// only letters, digits, "-", ".", ":" and "_".
bool EndsAName(char16_t c) {
    const bool isNameCharacter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                                 std::u16string_view(u"-.:_").find(c) != std::u16string_view::npos;
    return c < 0x80 && !isNameCharacter;
}

/// Reads how often a replacement text names each entity. It goes through the text once from its start to its end, one
/// step for each character, and the inside of a comment or an instruction once more. The text of a general entity is
/// read as content, where a CDATA section names none. What comments and instructions name is counted, though it
/// never expands.
class CReferenceReader {
public:
    CReferenceReader(std::u16string_view name, std::u16string_view text, std::size_t& work)
        : m_isParameter(name.starts_with(u'%')), m_mark(m_isParameter ? u'%' : u'&'), m_text(text), m_work(work) {}

    std::map<std::u16string, std::size_t> Read() {
        if (m_isParameter) {
            ReadReferences(0, m_text.size());
            return std::move(m_references);
        }
        for (std::size_t at = 0; at < m_text.size();) {
            at = Skip(at, m_text.size(), [this](char16_t c) { return c == m_mark || c == u'<'; });
            if (at == m_text.size()) break;
            at = m_text[at] == u'<' ? ReadMarkup(at) : ReadReference(at, m_text.size());
        }
        return std::move(m_references);
    }

private:
    /// Moves from `from` to the first character before `end` that `stops`, or to `end`; one step for each character
    /// passed.
    template <class Stops>
    std::size_t Skip(std::size_t from, std::size_t end, Stops stops) {
        const std::size_t at = std::find_if(m_text.begin() + from, m_text.begin() + end, stops) - m_text.begin();
        m_work += at - from;
        return at;
    }

    /// Reads the references from `from` to `end`, where nothing but the mark opens anything.
    void ReadReferences(std::size_t from, std::size_t end) {
        const auto isMark = [this](char16_t c) { return c == m_mark; };
        for (std::size_t at = Skip(from, end, isMark); at < end; at = Skip(at, end, isMark))
            at = ReadReference(at, end);
    }

    /// Reads the reference whose mark is at `mark`, and returns where reading goes on. A mark names an entity when a
    /// name closed by ";" follows it, or a name that the whole text ends in.
    std::size_t ReadReference(std::size_t mark, std::size_t end) {
        ++m_work;
        const std::size_t begin = mark + 1;
        // "&%p;" is taken to name the parameter entity p: more than the reader expands, never less.
        const bool isNamedParameter = !m_isParameter && begin < end && m_text[begin] == u'%';
        if (isNamedParameter) ++m_work;
        const std::size_t at =
            Skip(begin + isNamedParameter, end, [](char16_t c) { return c == u';' || EndsAName(c); });
        // The reader refuses a reference that the text ends in wherever it would expand it, but a document has always
        // been refused at the declaration of an entity that such a name makes too large or circular.
        const bool isClosed = at < end && m_text[at] == u';';
        if (!isClosed && at != m_text.size()) return at;
        m_work += isClosed;
        if (at > begin) ++m_references[(m_isParameter ? u"%" : u"") + std::u16string(m_text.substr(begin, at - begin))];
        return at + isClosed;
    }

    /// Reads the markup that begins at `start` and returns where it ends. A comment or an instruction ends where it
    /// ends too, so that nothing in it opens a section. Any other markup is no more than its "<".
    std::size_t ReadMarkup(std::size_t start) {
        struct SQuote {
            std::u16string_view opening, closing;
            bool isText;
        };
        static constexpr SQuote kQuotes[] = {
            {u"<![CDATA[", u"]]>", true}, {u"<!--", u"-->", false}, {u"<?", u"?>", false}};
        ++m_work;
        for (const SQuote& quote : kQuotes) {
            if (!m_text.substr(start).starts_with(quote.opening)) continue;
            const std::size_t inside = start + quote.opening.size();
            const std::size_t closing = m_text.find(quote.closing, inside);
            const std::size_t end = closing == m_text.npos ? m_text.size() : closing + quote.closing.size();
            m_work += end - start - 1;
            if (!quote.isText) ReadReferences(inside, end);
            return end;
        }
        return start + 1;
    }

    const bool m_isParameter;
    const char16_t m_mark;
    const std::u16string_view m_text;
    std::size_t& m_work;
    std::map<std::u16string, std::size_t> m_references;
};

}  // namespace

std::u16string CEntitySizes::Admit(std::u16string_view name, std::u16string_view value) {
    if (m_entities.empty()) {
        for (const char16_t* predefined : {u"amp", u"apos", u"gt", u"lt", u"quot"}) {
            SEntity& entity = m_entities[Find(predefined)];
            entity.isDeclared = true;
            entity.size = 1;
        }
    }
    const Id id = Find(name);
    // As in XML, the first declaration of a name is the one that counts.
    if (m_entities[id].isDeclared) return {};
    m_entities[id].isDeclared = true;
    if (value.size() > kMaxSize) return std::u16string(name);

    std::size_t size = value.size();
    for (const auto& [reference, count] : CReferenceReader(name, value, m_work).Read()) {
        ++m_work;
        const Id named = Find(reference);
        m_entities[named].referrers.emplace_back(id, count);
        if (named != id && m_entities[named].isDeclared) size = AddUpToLimit(size, count, m_entities[named].size);
    }

    // An empty text names nothing, so it can close no cycle, and it grows nothing.
    if (size == 0) return {};
    if (!FindReferrers(id)) return std::u16string(name);
    const std::optional<Id> refused = Grow(id, size);
    return refused ? m_entities[*refused].name : std::u16string();
}

CEntitySizes::Id CEntitySizes::Find(std::u16string_view name) {
    const auto [found, isNew] = m_ids.try_emplace(std::u16string(name), m_entities.size());
    if (isNew) m_entities.emplace_back().name = name;
    return found->second;
}

bool CEntitySizes::FindReferrers(Id start) {
    m_affected.assign(1, start);
    for (std::size_t i = 0; i < m_affected.size(); ++i) {
        for (const Id referrer : m_entities[m_affected[i]].referrers | std::views::keys) {
            ++m_work;
            if (referrer == start) {
                for (const Id affected : m_affected) m_entities[affected].waiting = 0;
                return false;
            }
            if (m_entities[referrer].waiting++ == 0) m_affected.push_back(referrer);
        }
    }
    return true;
}

std::optional<CEntitySizes::Id> CEntitySizes::Grow(Id start, std::size_t growth) {
    // Each grows by what each entity that it names grew, times how often it names it, once all of those have grown.
    m_entities[start].growth = growth;
    std::optional<Id> refused;
    std::vector<Id> order{start};
    for (std::size_t i = 0; i < order.size(); ++i) {
        SEntity& entity = m_entities[order[i]];
        entity.size = std::min(entity.size + entity.growth, kPastLimit);
        if (entity.size == kPastLimit) {
            refused = order[i];
            break;
        }
        for (const auto& [referrer, count] : entity.referrers) {
            ++m_work;
            SEntity& grown = m_entities[referrer];
            grown.growth = AddUpToLimit(grown.growth, count, entity.growth);
            if (--grown.waiting == 0) order.push_back(referrer);
        }
    }
    for (const Id affected : m_affected) m_entities[affected].waiting = m_entities[affected].growth = 0;
    return refused;
}

}  // namespace Quarn::SkinEngine
