/*
 * Checks how a value becomes text in three ways: by a printf format set into a template with
 * fields in braces, by a parameter's descriptor, and by a list of names split at semicolons.
 * Copies are checked along with their originals, as what they keep differs by class.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Quarn/DataModel/Info/ParamDataToText.h"
#include "Tests/Support/EventCounter.h"
#include "Tests/Support/Heap.h"

namespace Quarn::DataModel::Objects {
namespace {

TEST(ParamValueToText, ExpandsTemplates) {
    // Each case converts 3. A doubled "{" stands for one, so "{{value}" comes out as "{value}" and
    // not as a number; "%05.1lf" pads 3.0 to "003.0".
    const struct {
        const char* text;
        const char* format;
        const char* expected;
    } cases[] = {
        {"{value} ms", "%.0f", "3 ms"},
        {"{value}{value}", "%+.1f", "+3.0+3.0"},
        {"a{{b{value}c", "%.0f", "a{b3c"},
        {"{{value}", "%.0f", "{value}"},
        {"{unit}{Value}", "%.0f", "{unit}{Value}"},
        {"ab{c{{d{", "%.0f", "ab{c{d{"},
        {"", "%.0f", ""},
        {"<{value}>", nullptr, "<>"},
        {"{value}", "%2.1ff", "3.0f"},
        {"{value}", "%%%05.1lf%%", "%003.0%"},
        {"{value}", "off", "off"},
    };
    for (const auto& c : cases) EXPECT_EQ(CParamValueToText(c.format, c.text).GetText(3).View(), c.expected) << c.text;
}

TEST(ParamValueToText, KeepsItsFormatWhenGivenAnUnsafeOne) {
    CParamValueToText converter("%.1f");
    // GetText has one floating-point value to print, so a format must ask for just that. "%s" and
    // "%d" would read it as another type, "%f %f" and "%*f" would look for a further argument, and
    // "%n" would write to memory.
    for (const char* format : {"%s", "%.2f%n", "%f %f", "%*f", "%.*f", "%Lf", "%d", "%1$f", "%", "%2000000000f"}) {
        EXPECT_FALSE(converter.SetFormat(format)) << format;
    }
    EXPECT_EQ(converter.GetText(3).View(), "3.0");
    EXPECT_EQ(CParamValueToText("%s").GetText(3).View(), "");
    // The whole number would take 1001 characters, "3." and 999 zeros; the text is cut at 516.
    EXPECT_EQ(CParamValueToText("%.999f").GetText(3).GetLength(), 516);
}

TEST(ParamValueToText, NotifiesOnlyOfChangesAndCopiesEverySetting) {
    CParamValueToText converter("%.1f");
    Testing::CEventCounter changes(converter.GetEventProvider());
    // The second round sets the same values, so eight calls give four events. The copy's SetText
    // adds none, as the original's listeners do not hear the copy.
    for (int repeat = 0; repeat < 2; ++repeat) {
        converter.SetText("{value} Hz");
        converter.SetFormat("%.0f");
        converter.SetValueSuffix(true);
        converter.SetSignificantDigits(3);
    }
    CParamValueToText copy(converter);
    EXPECT_EQ(copy.GetText(12345).View(), "12345 Hz");
    EXPECT_TRUE(copy.HasValueSuffix());
    EXPECT_EQ(copy.GetSignificantDigits(), 3);
    copy.SetText("");
    EXPECT_EQ(changes.GetCount(), 4);
}

TEST(ParamDataToText, ExpandsFromItsDescriptorWhichACloneDoesNotKeep) {
    CParamInfo info("Gain", -6, EParamType::Float, 12, 0, "dB", std::make_unique<CParamValueToText>("%+.2f"));
    info.StoreComment(nullptr);
    CParamDataToText converter;
    Testing::CEventCounter changes(converter.GetEventProvider());
    converter.SetParamInfo(info);
    EXPECT_EQ(changes.GetCount(), 1);
    // The sign comes from the descriptor's own converter and the "dB" from its unit; the clone has
    // no descriptor and shows neither.
    EXPECT_EQ(converter.GetText(1.5f).View(), "+1.50 dB");
    EXPECT_EQ(converter.Clone()->GetText(1.5f).View(), "1.50 ");

    converter.SetText("{name}({comment}) {min} {default} {max} {value} {other}");
    EXPECT_EQ(converter.GetText(1.5f).View(), "Gain() -6.0 0.0 12.0 1.5 {other}");
}

TEST(EnumToText, NamesTheNearestWholeValue) {
    constexpr const char* kNone = "Out Of Bounds";
    // The value is rounded, and its distance from `first` picks the name: 1.5 from 0 gives 2, "c";
    // -0.4 from -2 rounds to 0 and gives 2, also "c". With `first` 0, -1 still gives the first
    // name, while -1.5 rounds to -2 and is out of bounds.
    const struct {
        int first;
        float value;
        const char* expected;
    } cases[] = {
        {0, 0.4f, "a"},    {0, 1.4f, ""},   {0, 1.5f, "c"},    {0, 3, kNone},      {0, -1, "a"},
        {0, -1.5f, kNone}, {1, 1, "a"},     {-2, -2, "a"},     {-2, -1, ""},       {-2, -0.4f, "c"},
        {-2, -3, kNone},   {0, NAN, kNone}, {0, 1e30f, kNone}, {1, -1e30f, kNone},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CEnumToText(c.first, "a;;c").Clone()->GetText(c.value).View(), c.expected)
            << c.first << " " << c.value;
    }
    EXPECT_EQ(CEnumToText(0, "").GetText(0).View(), kNone);
}

TEST(EnumToText, SharesTheNamesOfALongListWithItsCopiesAndKeepsThemWhenTheOriginalIsRenamed) {
    std::string names = "n0";
    for (int name = 1; name < 20000; ++name) names += ";n" + std::to_string(name);
    CEnumToText original(0, names.c_str());

    const std::size_t before = Testing::CountAllocations();
    std::vector<std::unique_ptr<IParamValueToText>> copies;
    for (int copy = 0; copy < 10; ++copy) copies.push_back(original.Clone());
    EXPECT_LT(Testing::CountAllocations() - before, 30u);

    // The original gets a new list here, while the clones go on reading the one they shared with
    // it.
    original.SetNames("a;b", 0);
    EXPECT_EQ(original.GetText(1).View(), "b");
    EXPECT_EQ(copies[9]->GetText(1).View(), "n1");
    EXPECT_EQ(copies[0]->GetText(19999).View(), "n19999");
}

}  // namespace
}  // namespace Quarn::DataModel::Objects
