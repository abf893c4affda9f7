/*
 * Pins down the order in which named attributes are visited. ForEach and the paired name and value
 * iterators must give the same list, here sorted by name although the construction order differs,
 * and a callback may change values during the visit.
 */
#include "Quarn/Containers/NamedAttributes.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace Quarn::Containers {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

Pairs ListThroughIterators(const IConstNamedAttributes& attributes) {
    Pairs pairs;
    const auto names = attributes.CreateNamesIterator();
    const auto values = attributes.CreateValuesIterator();
    // Only the names are asked for the end, so the pairs are right only while both iterators run
    // in the same order and length.
    for (names->First(), values->First(); !names->IsDone(); names->Next(), values->Next())
        pairs.emplace_back(names->GetValue(), values->GetValue());
    return pairs;
}

TEST(NamedAttributes, VisitsEachAttributeOnceAsItsIteratorsListThemWhileValuesChange) {
    CNamedAttributes attributes{{"b", "2"}, {"a", "1"}, {"c", ""}};
    Pairs visited;
    attributes.ForEach([&](const char* name, const char* value) { visited.emplace_back(name, value); });
    EXPECT_EQ(visited, ListThroughIterators(attributes));
    EXPECT_EQ(visited, (Pairs{{"a", "1"}, {"b", "2"}, {"c", ""}}));

    visited.clear();
    // Taking the value as a CCharString gives the callback its own copy, which stays readable
    // while SetValue replaces the stored text.
    attributes.ForEach([&](const char* name, Core::CCharString value) {
        visited.emplace_back(name, value.GetString());
        attributes.SetValue(name, (value + "+").GetString());
    });
    EXPECT_EQ(visited, (Pairs{{"a", "1"}, {"b", "2"}, {"c", ""}}));
    EXPECT_EQ(ListThroughIterators(attributes), (Pairs{{"a", "1+"}, {"b", "2+"}, {"c", "+"}}));

    int count = 0;
    CNamedAttributes().ForEach([&](const char*, const char*) { ++count; });
    EXPECT_EQ(count, 0);
}

}  // namespace
}  // namespace Quarn::Containers
