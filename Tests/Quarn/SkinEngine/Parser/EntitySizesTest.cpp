#include "Quarn/SkinEngine/Parser/EntitySizes.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "Tests/Support/Heap.h"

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
    // Each character of a text is read once and each reference once; each declaration looks at those that refer to it
    // once to order them, and once to grow them. A referrer's text is 5,890 characters long for 1,000 references and
    // 12,890 for 2,000.
    for (const auto& [references, referrersFirst, work] :
         {std::tuple{1000, true, 89900}, std::tuple{2000, true, 190900}, std::tuple{1000, false, 69900},
          std::tuple{2000, false, 150900}}) {
        EXPECT_EQ(MeasureWork(references, referrersFirst), work) << references << (referrersFirst ? " first" : "");
    }
}

TEST(EntitySizes, ReadEachCharacterOfATextOnceWhateverItHolds) {
    struct SCase {
        std::u16string value;
        int count;
        std::size_t work;
    };
    const SCase cases[] = {
        {std::u16string(16380, u'<'), 128, 128 * 16380},
        {std::u16string(16000, u'&'), 1, 16000},
        // The inside of a comment or an instruction is read twice: once for its end, once for its references.
        {u"<!--&a;--><?x &a;?><![CDATA[&a;]]>&a;", 1, 37 + 6 + 7 + 1},
    };
    for (const SCase& text : cases) {
        CEntitySizes sizes;
        for (int i = 0; i < text.count; ++i) EXPECT_EQ(sizes.Admit(Numbered("e", i), text.value), u"");
        EXPECT_EQ(sizes.GetWork(), text.work) << testing::PrintToString(text.value.substr(0, 20));
    }
}

TEST(EntitySizes, NameNothingByAMarkWhoseNameACharacterThatNoNameHoldsCutsShort) {
    // No declared name holds "&", "%", "<", a space or "#" (a fullwidth "&" it may). A name that the text ends in
    // still names its entity.
    for (const auto& [name, value, refused] :
         {std::tuple{u"e", u"&e ", u""}, std::tuple{u"%p", u"%p%", u""},
          std::tuple{u"e", u"&e &e<&e%e&#e&e\uFF06", u""}, std::tuple{u"e", u"&e", u"e"},
          std::tuple{u"e", u"&e&e", u"e"}, std::tuple{u"%p", u"%p", u"%p"}, std::tuple{u"e", u"&e;", u"e"},
          std::tuple{u"e", u"&&e;", u"e"}, std::tuple{u"%p", u"%%p;", u"%p"}, std::tuple{u"%p", u"%#p%p;", u"%p"},
          std::tuple{u"e\uFF06", u"&e\uFF06;", u"e\uFF06"}}) {
        CEntitySizes sizes;
        EXPECT_EQ(sizes.Admit(name, value), refused) << testing::PrintToString(value);
    }

    CEntitySizes sizes;
    const std::size_t before = Testing::CountAllocations();
    EXPECT_EQ(sizes.Admit(u"e", std::u16string(16000, u'&')), u"");
    // One block for each of the five predefined entities and this one, and a few for the tables: no name.
    EXPECT_LT(Testing::CountAllocations() - before, 40u);
}

/// Short names, none of them predefined, in order: one character, then two, then three.
std::vector<std::u16string> MakeShortNames(std::size_t count) {
    const std::u16string first = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_";
    const std::u16string next = first + u"0123456789.-";
    std::vector<std::u16string> names;
    for (const char16_t a : first) names.emplace_back(1, a);
    for (const char16_t a : first) {
        for (const char16_t b : next) {
            if (std::u16string{a, b} != u"lt" && std::u16string{a, b} != u"gt") names.push_back({a, b});
        }
    }
    for (const char16_t b : next) {
        for (const char16_t c : next) names.push_back({u'A', b, c});
    }
    names.resize(count);
    return names;
}

TEST(EntitySizes, WalkNoReferrersForADeclarationThatGrowsNothing) {
    // A hub names 3,970 entities in 16,301 characters; 90,000 entities name the hub; then the 3,970 are declared
    // empty. Each of those declarations adds nothing to any size, so it looks at none of the 90,001 above it.
    const std::vector<std::u16string> names = MakeShortNames(3970);
    std::u16string hub;
    for (const std::u16string& name : names) hub += u"&" + name + u";";
    ASSERT_EQ(hub.size(), 16301u);

    CEntitySizes sizes;
    EXPECT_EQ(sizes.Admit(u"hub", hub), u"");
    for (int i = 0; i < 90000; ++i) ASSERT_EQ(sizes.Admit(Numbered("ref", i), u"&hub;"), u"");
    for (const std::u16string& name : names) ASSERT_EQ(sizes.Admit(name, u""), u"");
    // The hub's text and references, then each referrer's five characters and one reference.
    EXPECT_EQ(sizes.GetWork(), 16301 + 3970 + 90000 * 6);
}

}  // namespace
}  // namespace Quarn::SkinEngine
