/*
 * Keeps texts in a sorted map and hands them out by name, by iterator or by visitor. `SetValues`
 * copies any source through `ForEach`, which ends in the source's own `Visit`.
 */
#include "Quarn/Containers/NamedAttributes.h"

#include "Quarn/Containers/StdIterator.h"

namespace Quarn::Containers {

void INamedAttributes::SetValues(const IConstNamedAttributes& source) {
    source.ForEach([this](const char* name, const char* value) { SetValue(name, value); });
}

void IConstNamedAttributes::Visit(VisitText visit, void* context) const {
    const TextIterator names = CreateNamesIterator();
    const TextIterator values = CreateValuesIterator();
    if (!names || !values) return;
    // Pairs names and values by position alone, so both walks must share one order.
    for (names->First(), values->First(); !names->IsDone() && !values->IsDone(); names->Next(), values->Next()) {
        visit(context, names->GetValue(), values->GetValue());
    }
}

void CNamedAttributes::Visit(VisitText visit, void* context) const {
    for (const auto& [name, value] : m_values) visit(context, name.GetString(), value.GetString());
}

const char* CNamedAttributes::GetValue(const char* name) const {
    // The null check must come first, as a `string_view` cannot be made from null. The view spares
    // the lookup a copy of the name.
    const auto found = name ? m_values.find(std::string_view(name)) : m_values.end();
    return found == m_values.end() ? nullptr : found->second.GetString();
}

IConstNamedAttributes::TextIterator CNamedAttributes::CreateNamesIterator() const {
    return std::make_unique<TStdConstValueIterator<const char*, Map, CFirstAdapt>>(m_values);
}

IConstNamedAttributes::TextIterator CNamedAttributes::CreateValuesIterator() const {
    return std::make_unique<TStdConstValueIterator<const char*, Map, CSecondAdapt>>(m_values);
}

void CNamedAttributes::SetValue(const char* name, const char* value) {
    // `[]` adds an absent name with an empty text, which `Assign` then fills.
    if (name) m_values[name].Assign(value);
}

void CNamedAttributes::RemoveValue(const char* name) {
    if (name) m_values.erase(Core::CCharString(name));
}

}  // namespace Quarn::Containers
