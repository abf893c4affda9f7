/*
 * Exercises iterators that wrap standard containers behind First, Last, Next, Previous and IsDone.
 * The two-way iterator hands out the objects that the container's owners hold, and the map
 * iterators use an adapter to pick the key or the mapped text.
 */
#include "Quarn/Containers/StdIterator.h"

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <unordered_map>

#include "Quarn/Core/Ownership.h"

namespace Quarn::Containers {
namespace {

TEST(StdIterator, WalksHeldObjectsBothWaysAndStaysDoneAtEitherEnd) {
    std::list<Core::TOwnership<char>> letters;
    for (const char letter : {'a', 'b', 'c'}) letters.emplace_back(std::make_unique<char>(letter));
    TStd2WaysIterator<char, decltype(letters)> iterator(letters);
    // A new iterator stands on no element, so First or Last has to come before GetCurrent.
    EXPECT_TRUE(iterator.IsDone());

    std::string walked;
    for (iterator.First(); !iterator.IsDone(); iterator.Next()) walked += *iterator.GetCurrent();
    // One more step past the end must leave the iterator done instead of moving it off the
    // container.
    iterator.Next();
    EXPECT_TRUE(iterator.IsDone());
    for (iterator.Last(); !iterator.IsDone(); iterator.Previous()) walked += *iterator.GetCurrent();
    iterator.Previous();
    EXPECT_TRUE(iterator.IsDone());
    EXPECT_EQ(walked, "abccba");
}

TEST(StdIterator, IsDoneAtOnceOverNothing) {
    std::list<char> none;
    TStd2WaysIterator<char, decltype(none)> iterator(none);
    iterator.First();
    EXPECT_TRUE(iterator.IsDone());
    iterator.Last();
    EXPECT_TRUE(iterator.IsDone());
}

TEST(StdIterator, ReadsTheKeysAndTextsOfAMap) {
    using Map = std::unordered_map<Core::CCharString, Core::CCharString>;
    // A single entry keeps the check independent of the unspecified order of an unordered_map.
    const Map map = {{"id", "gain"}};
    TStdConstValueIterator<const char*, Map, CFirstAdapt> keys(map);
    TStdConstValueIterator<const char*, Map, CSecondAdapt> texts(map);
    keys.First();
    texts.First();
    EXPECT_STREQ(keys.GetValue(), "id");
    EXPECT_STREQ(texts.GetValue(), "gain");
}

}  // namespace
}  // namespace Quarn::Containers
