/*
 * Checks what the XML data object writes, what it reads back and what it refuses. Small helpers
 * pass one value through one stream method and hand back only the element's content or the read
 * result; the tests built on them compare number and data texts exactly. Other tests save to
 * strings or files, load the result into a second object and compare the values. The last ones
 * feed broken or very deep documents, which must fail to load. Reads start from a recognisable
 * value, so a target left untouched can be told from one that was set.
 */
#include "Quarn/Serialization/XmlDataObject.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>

#include "Quarn/Serialization/NamedValues.h"
#include "Tests/Support/CommaLocale.h"
#include "Tests/Support/PrintCharString.h"
#include "Tests/Support/TempFolder.h"
#include "Tests/Support/XmlText.h"

namespace Quarn::Serialization {
namespace {

using Core::CCharString;
using Testing::CXmlText;
using NamedInt = TSerializableNamedValue<int>;

// T is deduced from the method's signature alone: type_identity_t keeps the value out of
// deduction, so the argument simply converts to whatever the method takes.
template <class T>
std::string Stored(bool (IWriteDataStream::*write)(const char*, T), std::type_identity_t<T> value) {
    CXmlText xml;
    EXPECT_TRUE((static_cast<IWriteDataStream&>(xml).*write)("v", value));
    const std::string text = xml.GetText();
    // Cuts the three characters of the opening tag and the four of the closing one: a text of 8
    // characters holding the value 1 gives substr(3, 1). An empty value must still be written as a
    // pair of tags, 7 characters long, or the count would wrap.
    return text.substr(3, text.size() - 7);
}

// Returns the starting value where the read left it alone, so callers pass one that differs from
// what the text could give. The read must return true even for text that does not convert: the
// result says that content was found, not that it was usable.
template <class T>
T ReadOver(T value, bool (IReadDataStream::*read)(const char*, T&) const, const std::string& text) {
    const CXmlText xml("<v>" + text + "</v>");
    EXPECT_TRUE((static_cast<const IReadDataStream&>(xml).*read)("v", value)) << text;
    return value;
}

// The starting text tells a value that was read as empty from one that the read never touched.
CCharString StringOf(const IReadDataStream& stream, const char* name) {
    CCharString text = "(absent)";
    stream.ReadString(name, text);
    return text;
}

// Passes a pointer and a length, so a view of part of a longer text works without a terminator;
// the truncation test relies on that.
bool Load(CXmlDataObject& xml, std::string_view text) { return xml.LoadFromBuffer(text.data(), text.size()); }

std::string Repeat(std::string_view text, int count) {
    std::string repeated;
    while (count-- > 0) repeated += text;
    return repeated;
}

TEST(XmlDataObject, StoresNumbersExactlyUnderAnyLocale) {
    const Testing::CCommaLocale locale;
    // Floats come out with at most 11 significant digits and without trailing zeros, so 0.1f shows
    // its rounding error. Negative zero loses its sign.
    const std::pair<float, const char*> floats[] = {{0.1f, "0.10000000149"},
                                                    {44100, "44100"},
                                                    {1e-7f, "1.0000000117e-07"},
                                                    {-0.0f, "0"},
                                                    {1e12f, "9.999999959e+11"},
                                                    {-INFINITY, "-inf"},
                                                    {NAN, "nan"}};
    for (const auto& [value, text] : floats) EXPECT_EQ(Stored(&IWriteDataStream::WriteFloat, value), text);

    // Doubles get up to 17 significant digits, enough to read back the same number. 1e19 is still
    // written in plain digits, while 1e20 takes an exponent.
    const std::pair<double, const char*> doubles[] = {{0.1, "0.10000000000000001"},
                                                      {1e19, "10000000000000000000"},
                                                      {-1234567890123456789.0, "-1234567890123456800"},
                                                      {1e20, "1e+20"},
                                                      {-0.0, "0"},
                                                      {0.0001220703125, "0.0001220703125"},
                                                      {1e-5, "1.0000000000000001e-05"}};
    for (const auto& [value, text] : doubles) {
        EXPECT_EQ(Stored(&IWriteDataStream::WriteDouble, value), text);
        // Negative zero passes here although its sign was not stored, because 0.0 == -0.0.
        EXPECT_EQ(ReadOver(7.0, &IReadDataStream::ReadDouble, text), value);
    }
    EXPECT_EQ(Stored(&IWriteDataStream::WriteInt, INT_MIN), "-2147483648");
    EXPECT_EQ(Stored(&IWriteDataStream::WriteBool, true), "1");
}

TEST(XmlDataObject, LeavesTheTargetAloneWhenANumberDoesNotConvert) {
    // A read takes the longest number at the start and ignores the rest, but a bare exponent
    // spoils the whole text: "1e" leaves 7 instead of giving 1. The text for FLT_MAX is rounded
    // slightly above it and must still be accepted.
    const std::pair<const char*, float> floats[] = {{" +.5x", 0.5f}, {"2E2e", 200}, {"3.4028234664e+38", FLT_MAX},
                                                    {"1e", 7},       {"1e+", 7},    {"inf", 7},
                                                    {"1e39", 7},     {".", 7}};
    for (const auto& [text, value] : floats)
        EXPECT_EQ(ReadOver(7.0f, &IReadDataStream::ReadFloat, text), value) << text;

    // Reading an int stops at the e, so "12e3" is 12. One more than INT_MAX neither wraps nor
    // clamps; the 7 stays.
    const std::pair<const char*, int> ints[] = {{"12e3", 12}, {"-2147483648", INT_MIN}, {"2147483648", 7}, {"x1", 7}};
    for (const auto& [text, value] : ints) EXPECT_EQ(ReadOver(7, &IReadDataStream::ReadInt, text), value) << text;

    EXPECT_FALSE(ReadOver(true, &IReadDataStream::ReadBool, "0"));
    EXPECT_FALSE(ReadOver(false, &IReadDataStream::ReadBool, "2"));

    // An empty element and a name in another case both make the read return false, unlike text
    // that is present but does not convert.
    int value = 7;
    EXPECT_FALSE(CXmlText("<v/>").ReadInt("v", value));
    EXPECT_FALSE(CXmlText("<V>1</V>").ReadInt("v", value));
    EXPECT_EQ(value, 7);
}

TEST(XmlDataObject, AWriteReplacesTheFirstValueOfItsNameAndGoesLast) {
    // Only the first a goes; the second keeps its 3, and the new value is appended behind it.
    CXmlText xml("<a>1</a><b>2</b><a>3</a>");
    xml.WriteInt("a", 4);
    EXPECT_EQ(xml.GetText(), "<b>2</b><a>3</a><a>4</a>");
    EXPECT_TRUE(xml.RemoveValue("b"));
    EXPECT_FALSE(xml.HasValue("b"));
    xml.Clear();
    EXPECT_EQ(xml.GetText(), "");
}

TEST(XmlDataObject, KeepsTextThatLooksLikeACharacterReference) {
    // The ampersand has to be escaped on writing. Stored raw, the first name would come back as
    // the letter A.
    for (const char* name : {"&#x41;", "a&#x<b&#x", "&#xZZ; &#65;"}) {
        CXmlDataObject written("Preset"), read("Preset");
        written.WriteString("name", name);
        CCharString text;
        ASSERT_TRUE(written.SaveToString(text));
        ASSERT_TRUE(Load(read, text.View())) << name;
        EXPECT_EQ(StringOf(read, "name"), name);
    }
}

TEST(XmlDataObject, KeepsBlanksAndMarkupInStringsAndLaterValuesAfterAHighByte) {
    CXmlDataObject written("Preset");
    written.WriteString("a", " x  <&\"\n");
    written.WriteString("b", "Caf\xE9");
    written.WriteString("c", "  ");
    written.WriteString("d", "");
    CCharString text;
    ASSERT_TRUE(written.SaveToString(text));
    // The lone byte E9 is not valid UTF-8, yet it is written as it is, and c and d behind it must
    // survive the load.
    EXPECT_EQ(text,
              "<?xml version=\"1.0\" encoding=\"utf-8\" ?><Preset><a> x  &lt;&amp;&quot;&#x0A;</a><b>Caf\xE9</b><c>  "
              "</c><d></d></Preset>");

    // The name given to the constructor need not match the root element of the text that is
    // loaded.
    CXmlDataObject read("Other");
    ASSERT_TRUE(Load(read, text.View()));
    EXPECT_EQ(StringOf(read, "a"), " x  <&\"\n");
    EXPECT_EQ(StringOf(read, "b"), "Caf\xE9");
    // Blanks around other text are kept, but a string of nothing but blanks reads back as empty,
    // though it was written in full.
    EXPECT_EQ(StringOf(read, "c"), "");
    EXPECT_EQ(StringOf(read, "d"), "");
}

TEST(XmlDataObject, StoresDataAsBase64) {
    const std::pair<ByteBlock, const char*> cases[] = {
        {{}, ""}, {{0xFB}, "+w=="}, {{0xFF, 0xF0}, "//A="}, {{'a', 'b', 'c', 0}, "YWJjAA=="}};
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(Stored(&IWriteDataStream::WriteData, bytes), text);
        EXPECT_EQ(ReadOver(ByteBlock{1}, &IReadDataStream::ReadData, text), bytes);
    }
    // Three characters are no complete base64 group. Unlike a bad number, this empties the target
    // instead of leaving the old byte in it.
    EXPECT_EQ(ReadOver(ByteBlock{1}, &IReadDataStream::ReadData, "YWJ"), ByteBlock());
}

TEST(XmlDataObject, WritesAnIndentedFileAndReadsItBack) {
    const Testing::CTempFolder folder;
    const std::string path = folder.Write("global.pref", "earlier");
    CXmlDataObject written("GlobalSettings");
    written.WriteObject("o", NamedInt("n", 3));
    ASSERT_TRUE(written.SaveToFile(path.c_str()));
    // A file is indented by four spaces a level with a carriage return and line feed after each
    // line, whereas SaveToString puts everything on one line. Nothing of the earlier content may
    // remain.
    EXPECT_EQ(folder.Read("global.pref"),
              "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r\n<GlobalSettings>\r\n    <o>\r\n        <name>n</name>\r\n"
              "        <value>3</value>\r\n    </o>\r\n</GlobalSettings>\r\n");

    CXmlDataObject read("Preset");
    NamedInt item;
    ASSERT_TRUE(read.LoadFromFile(path.c_str()));
    EXPECT_TRUE(read.ReadObject("o", item));
    EXPECT_EQ(item.value, 3);
    EXPECT_FALSE(read.LoadFromFile(folder.Path("missing").c_str()));
}

TEST(XmlDataObject, ReadsHandEditedFilesAndKeepsTheirSignature) {
    const Testing::CTempFolder folder;
    // Covers a signature, a comment holding markup, a closing bracket inside an attribute, the
    // same letter as raw UTF-8 and as a reference, both kinds of carriage return, and CDATA. The
    // root has no XML declaration before it.
    const std::string path = folder.Write(
        "a", "\xEF\xBB\xBF<!-- <x> &# --><R k='>'><a>\xC3\xA9&#xE9;\r\n.\r.</a><b><![CDATA[</b>]]></b></R>");
    CXmlDataObject xml("R");
    ASSERT_TRUE(xml.LoadFromFile(path.c_str()));
    EXPECT_EQ(StringOf(xml, "a"), "\xC3\xA9\xC3\xA9\n.\n.");
    EXPECT_EQ(StringOf(xml, "b"), "</b>");
    ASSERT_TRUE(xml.SaveToFile(path.c_str()));
    // The object remembers from loading that the file had a signature and writes it again.
    EXPECT_TRUE(folder.Read("a").starts_with("\xEF\xBB\xBF"));
}

TEST(XmlDataObject, AFailedSaveLeavesTheEarlierFileAndNothingElse) {
    const Testing::CTempFolder folder;
    const std::string path = folder.Write("a.preset", "earlier");
    // The open stream is what makes the first save fail; the missing folder does it for the
    // second.
    const std::ifstream heldOpen(path);
    EXPECT_FALSE(CXmlDataObject("Preset").SaveToFile(path.c_str()));
    EXPECT_FALSE(CXmlDataObject("Preset").SaveToFile(folder.Path("no/folder").c_str()));
    EXPECT_EQ(folder.Read("a.preset"), "earlier");
    // One entry means that neither save left a partial or temporary file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST(XmlDataObject, EveryTruncationFailsAndLeavesNothing) {
    const std::string_view text =
        "<?xml version=\"1.0\" encoding=\"utf-8\" ?><P><a>1</a><o><s>&#x0A;&lt;</s><e /></o></P>";
    CXmlDataObject xml("P");
    for (std::size_t length = 0; length < text.size(); ++length) {
        // The whole text is loaded again before every cut, so that there is a value for the failed
        // load to remove. It also shows that an object which refuses writes after a failure
        // recovers with the next good load.
        ASSERT_TRUE(Load(xml, text));
        EXPECT_FALSE(Load(xml, text.substr(0, length))) << length;
        EXPECT_FALSE(xml.HasValue("a"));
        EXPECT_FALSE(xml.WriteInt("a", 1));
    }
    EXPECT_FALSE(Load(xml, "<P><a>1</b></P>"));
    EXPECT_FALSE(Load(xml, "<P><0>1</0></P>"));
}

TEST(XmlDataObject, RefusesNestingThatWouldOverflowTheStackHoweverItIsDisguised) {
    CXmlDataObject xml("R");
    EXPECT_TRUE(Load(xml, Repeat("<a>", 1000) + Repeat("</a>", 1000)));
    EXPECT_FALSE(Load(xml, Repeat("<a>", 20000) + Repeat("</a>", 20000)));
    // Each level opens an element and shows a false closing tag, or something that may hide a real
    // one, such as a lead byte or an unfinished reference. A depth count fooled by it would stay
    // near zero while the real nesting reached 20000.
    for (const char* level : {"<a><!--</a>-->", "<a><![CDATA[</a>]]>", "<a k='></a>'>", "<a k='/>'>", "<a>&#x</a>x41;",
                              "<a>\xC3</a>", "<a><?xml k=' version='></a>'?>"}) {
        EXPECT_FALSE(Load(xml, "\xEF\xBB\xBF<R>" + Repeat(level, 20000) + "</R>")) << level;
    }
}

}  // namespace
}  // namespace Quarn::Serialization
