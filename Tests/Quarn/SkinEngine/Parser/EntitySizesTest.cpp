#include "Quarn/SkinEngine/Parser/EntitySizes.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace Quarn::SkinEngine {
namespace {

std::u16string Wide(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }
std::u16string Numbered(const std::string& name, int number) { return Wide(name + std::to_string(number)); }

/// The work of admitting ten entities that each refer once to each of `references` small ones, declared before or
/// after those; all of them fit.
std::size_t MeasureWork(int references, bool referrersFirst) {
    std::u16string value;
    for (int i = 0; i < references; ++i) value += u"&" + Numbered("l", i) + u";";
    CEntitySizes sizes;
    const auto admitReferrers = [&] {
        for (int i = 0; i < 10; ++i) EXPECT_EQ(sizes.Admit(Numbered("b", i), value), u"");
    };
    if (referrersFirst) admitReferrers();
    for (int i = 0; i < references; ++i) EXPECT_EQ(sizes.Admit(Numbered("l", i), u"x"), u"");
    if (!referrersFirst) admitReferrers();
    return sizes.GetWork();
}

TEST(EntitySizes, CostWorkInProportionToTheReferencesInEitherOrder) {
    // Each reference is read once; each declaration looks at those that refer to it once to order them, and once to
    // grow them.
    for (const auto& [references, referrersFirst, work] :
         {std::tuple{1000, true, 30000}, std::tuple{2000, true, 60000}, std::tuple{1000, false, 10000},
          std::tuple{2000, false, 20000}}) {
        EXPECT_EQ(MeasureWork(references, referrersFirst), work) << references << (referrersFirst ? " first" : "");
    }
}

}  // namespace
}  // namespace Quarn::SkinEngine
