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

/// Where the markup that begins at `start` ends, and whether references in it are read as text: in a CDATA section
/// they are. A comment or an instruction ends where it ends too, so that nothing in it opens a section. Any other
/// markup is no more than its "<".
std::pair<std::size_t, bool> SkipMarkup(std::u16string_view text, std::size_t start) {
    struct SQuote {
        std::u16string_view opening, closing;
        bool isText;
    };
    static constexpr SQuote kQuotes[] = {{u"<![CDATA[", u"]]>", true}, {u"<!--", u"-->", false}, {u"<?", u"?>", false}};
    for (const SQuote& quote : kQuotes) {
        if (!text.substr(start).starts_with(quote.opening)) continue;
        const std::size_t end = text.find(quote.closing, start + quote.opening.size());
        return {end == text.npos ? text.size() : end + quote.closing.size(), quote.isText};
    }
    return {start + 1, false};
}

/// How often the text names each entity. The text of a general entity is read as content, where a CDATA section
/// names none. What comments and instructions name is counted, though it never expands.
std::map<std::u16string, std::size_t> FindReferences(std::u16string_view name, std::u16string_view value) {
    const bool isParameter = name.starts_with(u'%');
    const char16_t mark = isParameter ? u'%' : u'&';
    std::map<std::u16string, std::size_t> references;
    const auto countWithin = [&](std::size_t from, std::size_t to) {
        for (std::size_t start = value.find(mark, from); start < to; start = value.find(mark, start + 1)) {
            const std::u16string inner(value.substr(start + 1, value.find(u';', start) - start - 1));
            if (!inner.starts_with(u'#')) ++references[isParameter ? mark + inner : inner];
        }
    };
    if (isParameter) {
        countWithin(0, value.size());
        return references;
    }
    for (std::size_t at = 0; at < value.size();) {
        const std::size_t markup = std::min(value.find(u'<', at), value.size());
        const auto [end, isText] = markup == value.size() ? std::pair{markup, false} : SkipMarkup(value, markup);
        countWithin(at, isText ? markup : end);
        at = end;
    }
    return references;
}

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
    for (const auto& [reference, count] : FindReferences(name, value)) {
        ++m_work;
        const Id named = Find(reference);
        m_entities[named].referrers.emplace_back(id, count);
        if (named != id && m_entities[named].isDeclared) size = AddUpToLimit(size, count, m_entities[named].size);
    }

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
