#include "Quarn/SkinEngine/Parser/SkinParser.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <thread>
#include <xercesc/internal/XMLReader.hpp>

#include "Quarn/Core/Text.h"
#include "Quarn/Serialization/MemDataObject.h"
#include "Quarn/SkinEngine/Parser/NestingGuard.h"
#include "Quarn/System/Shell.h"
#include "Tests/Support/CommaLocale.h"
#include "Tests/Support/Heap.h"
#include "Tests/Support/KnobSkin.h"
#include "Tests/Support/LogLines.h"
#include "Tests/Support/PrintCharString.h"
#include "Tests/Support/TempFolder.h"

namespace Quarn::SkinEngine {
namespace {

using Containers::CNamedAttributes;
using namespace testing;
using Attributes = CSkinParser::Attributes;

/// A parser that traces the elements A and B as "A x=1(…)", fails on FAIL, and records the content of COLLECTION.
struct STracingParser {
    STracingParser() {
        for (const char* tag : {"A", "B"}) {
            parser.SetOpenElementHandler(tag, [this, tag](const Attributes& attributes) {
                trace += tag;
                attributes.ForEach([&](std::string name, const char* value) { trace += " " + name + "=" + value; });
                trace += "(";
                return true;
            });
            parser.SetCloseElementHandler(tag, [this] {
                trace += ")";
                return true;
            });
        }
        parser.SetOpenElementHandler("SKIN", [](const Attributes&) { return true; });
        parser.SetOpenElementHandler("FAIL", [](const Attributes&) { return false; });
        parser.SetOpenElementHandler("COLLECTION", [this](const Attributes& attributes) {
            parser.StartRecording(&attributes);
            return true;
        });
        parser.SetCloseElementHandler("COLLECTION", [this] {
            content = parser.StopRecording(&saved);
            state = parser.GetPublicState();
            return true;
        });
    }

    CoreUtilities::CMemMessageLog log;
    CSkinParser parser{&log};
    std::string trace;
    std::unique_ptr<IParsedTemplate> content;
    CNamedAttributes saved;
    CSkinParser::CPublicState state;
};

struct SkinParser : Test, STracingParser {
    SkinParser() { parser.SetRootElementName("SKIN"); }

    bool ParseText(const std::string& text) {
        trace.clear();
        log.Clear();
        return parser.ParseFile(folder.Write("skin.xml", text).c_str());
    }
    bool Parse(const std::string& body) { return ParseText("<SKIN>" + body + "</SKIN>"); }
    std::vector<std::string> Problems() const { return Testing::LogLines(log, Core::EMessageKind::Warning); }

    void ExpectTrace(const std::string& body, const std::string& expected) {
        EXPECT_TRUE(Parse(body)) << body;
        EXPECT_EQ(trace, expected) << body;
        EXPECT_THAT(Problems(), IsEmpty()) << body;
    }

    /// The text fails with a first problem that contains `problem`, and leaves the parser fit for the next file.
    void ExpectRecovery(const std::string& text, const std::string& problem) {
        SCOPED_TRACE(text.substr(0, 200));
        EXPECT_FALSE(ParseText(text));
        ASSERT_THAT(Problems(), Not(IsEmpty()));
        EXPECT_THAT(Problems().front(), HasSubstr(problem));
        ExpectTrace("<TEMPLATE id='T'><A/></TEMPLATE><REPEAT count='2'><T/></REPEAT>", "A()A()");
    }

    Testing::CTempFolder folder;
};

TEST_F(SkinParser, SkipsOnlyTheUnknownTagItselfAndReadsOnAfterAFailure) {
    EXPECT_TRUE(Parse("<X><A k='v'>text<B/></A></X>"));
    EXPECT_EQ(trace, "A k=v(B())");
    EXPECT_THAT(Testing::LogLines(log), ElementsAre("info: Skipping 'X': unknown tag"));
    EXPECT_FALSE(Parse("<FAIL/><A/>"));
    EXPECT_EQ(trace, "A()");
}

TEST_F(SkinParser, NeitherOpensNorClosesAnElementThatBreaksTheRootRule) {
    parser.SetRootElementName("A");
    EXPECT_FALSE(ParseText("<B><A><B/></A></B>"));
    EXPECT_EQ(trace, "B()");
    EXPECT_THAT(Problems(), ElementsAre("error: Invalid file: root element must be 'A'",
                                        "error: Invalid file: 'A' is reserved for root element"));
}

TEST_F(SkinParser, ExpandsVariables) {
    const Testing::CCommaLocale locale;
    parser.SetVariable("x", "10");
    parser.SetVariable("r", "$x$");
    ExpectTrace("<A a='$x$$x$' b='5$ $x$ $no$$$' c='$r$' d='$x$x$'/>", "A a=1010 b=5$ 10 $no$$$ c=$x$ d=10x$()");
    ExpectTrace("<A a='$x$'/>", "A a=$x$()");
    ExpectTrace(
        "<VARIABLE id='x' formula='1/3'/><VARIABLE id='y' formula='-1.5*4'/><VARIABLE id='z'/><A a='$x$ $y$$z$'/>",
        "A a=0.33333334327 -6()");
}

TEST_F(SkinParser, EndsLocalVariablesWithTheirLevel) {
    ExpectTrace("<B><LOCAL_VARIABLE id='x' value='1'/><B><A a='$x$'/></B><A a='$x$'/></B><A a='$x$'/>",
                "B(B(A a=1())A a=1())A a=$x$()");
    ExpectTrace("<REPEAT count='2'><LOCAL_VARIABLE id='x' value='$index$'/><A a='$x$'/></REPEAT>", "A a=0()A a=1()");
    ExpectTrace("<TEMPLATE id='T'><LOCAL_VARIABLE id='x' value='1'/><A a='$x$'/></TEMPLATE><T><A a='$x$'/></T>",
                "A a=1()A a=$x$()");
    ExpectTrace("<VARIABLE id='x'/><B><LOCAL_VARIABLE id='x' value='2' override='true'/></B><A a='$x$'/>",
                "B()A a=2()");
}

TEST_F(SkinParser, ResolvesDefinitionsWithTheNearestDefaultsWinning) {
    ExpectTrace(
        "<DEFINE><C base_type='A' x='c' y='c' z='c'/><D base_type='C' x='d' y='d'/></DEFINE><D x='own'><B/></D>"
        "<UNDEFINE><D/><A/></UNDEFINE><D/>",
        "A base_type=C x=own y=d z=c(B())");
    ExpectTrace("<C/>", "");
    ExpectTrace("<DEFINE><C base_type='A'/></DEFINE><C><UNDEFINE><C/></UNDEFINE></C>", "A base_type=A()");
}

TEST_F(SkinParser, ReplaysTemplatesAroundTheirInnerContent) {
    const std::string frame = "<TEMPLATE id='T' x='1'><A a='$x$'><TEMPLATE_INNER_CONTENT/></A><B b='$x$'/></TEMPLATE>";
    ExpectTrace(frame + "<T><T x='5'><B/></T></T>", "A a=1(A a=5(B())B b=5())B b=1()");
    ExpectTrace(frame + "<TEMPLATE id='U'><T x='$y$'><TEMPLATE_INNER_CONTENT/></T></TEMPLATE><U y='2'><B/></U>",
                "A a=2(B())B b=2()");
    ExpectTrace(
        "<TEMPLATE id='O'><TEMPLATE id='I'><A><TEMPLATE_INNER_CONTENT/></A></TEMPLATE><B/></TEMPLATE><O/><I><B/></I>",
        "B()A(B())");
    ExpectTrace("<TEMPLATE id='T'><REPEAT count='2'><A><TEMPLATE_INNER_CONTENT/></A></REPEAT></TEMPLATE><T><B/></T>",
                "A(B())A(B())");
}

TEST_F(SkinParser, RepeatsByCountOrList) {
    ExpectTrace(
        "<REPEAT count='5/2' start='-1' index_name='i'><REPEAT index_list='a;'><A a='$i$$index$'/></REPEAT></REPEAT>",
        "A a=-1a()A a=-1()A a=0a()A a=0()");
    ExpectTrace("<REPEAT count='-1'><A/></REPEAT><REPEAT><A/></REPEAT>", "");
    ExpectTrace("<TEMPLATE id='T'/><REPEAT count='1000'><T/></REPEAT>", "");
}

TEST_F(SkinParser, AllowsDeepRecursionThatEnds) {
    ExpectTrace(
        "<TEMPLATE id='T'><VARIABLE id='m' formula='$n$-1' override='true'/><X><X><X>"
        "<REPEAT count='$m$&gt;0'><T n='$m$'/></REPEAT></X></X></X></TEMPLATE><T n='256'/><A a='$m$'/>",
        "A a=0()");

    std::string opens, closes;
    for (int i = 0; i < 10000; ++i) {
        opens += "<X>";
        closes += "</X>";
    }
    EXPECT_TRUE(Parse("<TEMPLATE id='T'>" + opens + closes + "</TEMPLATE><T/>"));
}

TEST_F(SkinParser, ReportsMistakesInThePreprocessorElements) {
    const struct {
        const char* body;
        bool result;
        const char* problem;
    } cases[] = {
        {"<VARIABLE id=''/>", false, "error: mandatory id for VARIABLE attribute empty or missing"},
        {"<VARIABLE id='x' formula='y+'/>", false, "error: x:'y+' is an invalid formula."},
        {"<VARIABLE id='x'/><VARIABLE id='x' override='yes'/>", true,
         "warning: x variable already in use. New definition will overwrite previous one."},
        {"<INCLUDE/>", false, "error: : file does not exist"},
        {"<SCRIPT/>", false, "error: SCRIPT: missing mandatory src attribute."},
        {"<SCRIPT src='a'/>", true, "warning: SCRIPT: current engine does not supports scripts."},
        {"<DEFINE><C/></DEFINE>", true,
         "error: C: invalid definition, the mandatory 'base_type' attribute is not defined"},
        {"<DEFINE><C base_type='C'/></DEFINE>", true,
         "error: C: base_type cannot be the same as the defined element name."},
        {"<DEFINE><C base_type='A'/><C/></DEFINE><C/>", true,
         "warning: C: this element has already been defined. The new definition overrides the previous one."},
        {"<DEFINE><A base_type='B'/></DEFINE>", false,
         "error: A: you cannot redefine reserved elements. Please choose another name for your definition"},
        {"<TEMPLATE><A/></TEMPLATE>", false, "error: id attribute missing in template definition."},
        {"<TEMPLATE id='T'/><TEMPLATE id='T'><A/></TEMPLATE><T/>", false, "error: 'T': template already defined."},
        {"<TEMPLATE id='T'><TEMPLATE_INNER_CONTENT/><TEMPLATE_INNER_CONTENT/></TEMPLATE>", true,
         "warning: TEMPLATE_INNER_CONTENT: cannot be used multiple times within a TEMPLATE"},
        {"<REPEAT count='1' index_list='a'/>", true, "warning: REPEAT: index_list attribute overrides count attribute"},
        {"\n\n<REPEAT count='3x'><A/></REPEAT>", false, "error: Line 3:'3x' is an invalid formula."},
    };
    for (const auto& [body, result, problem] : cases) {
        EXPECT_EQ(Parse(body), result) << body;
        EXPECT_THAT(Problems(), ElementsAre(problem)) << body;
        EXPECT_EQ(trace, "") << body;
    }
}

TEST_F(SkinParser, IncludesFilesRelativeToTheTopLevelFile) {
    folder.Write("sub/a.xml", "<A><INCLUDE_ONCE file='sub/../b%20.xml'/></A>");
    folder.Write("b%20.xml", "<B/>");
    ExpectTrace("<INCLUDE_ONCE file='sub/a.xml'/><INCLUDE_ONCE file='sub//a.xml'/><INCLUDE file='sub/a.xml'/>",
                "A(B())A()");
}

TEST_F(SkinParser, FindsAFileThatWasMissingAtTheLastLoad) {
    EXPECT_FALSE(Parse("<INCLUDE file='a.xml'/>"));
    EXPECT_THAT(Problems(), ElementsAre("error: " + folder.Path("a.xml") + ": file does not exist"));
    folder.Write("a.xml", "<A/>");
    ExpectTrace("<INCLUDE file='a.xml'/>", "A()");
}

TEST_F(SkinParser, GoesOnInTheIncludingFileAfterABrokenOne) {
    folder.Write("sub/broken.xml", "<X>\n<COLLECTION><B></X>");
    EXPECT_FALSE(Parse("<A><INCLUDE file='sub/broken.xml'/><B/></A>"));
    EXPECT_EQ(trace, "A(B())");
    EXPECT_THAT(Problems(),
                ElementsAre(AllOf(StartsWith("error: Fatal error line 2: "), EndsWith(" (sub\\broken.xml)"))));
}

TEST_F(SkinParser, RecoversFromAFileThatBreaksOffInAnyMode) {
    for (const std::string start : {"<COLLECTION><A>", "<REPEAT><A>", "<TEMPLATE id='T'><A>", "<DEFINE>", "<UNDEFINE>",
                                    "<TEMPLATE id='T'><A><TEMPLATE_INNER_CONTENT/></A></TEMPLATE><T>"}) {
        ExpectRecovery("<SKIN>" + start, "error: Fatal error line 1: ");
    }
}

TEST_F(SkinParser, StopsExpansionThatWouldNeverEnd) {
    folder.Write("twice.xml", "<X><INCLUDE file='twice.xml'/><INCLUDE file='twice.xml'/></X>");
    const std::pair<std::string, const char*> cases[] = {
        {"<TEMPLATE id='T'><T/><T/></TEMPLATE><T/>",
         "warning: Recursion detected: 'T has been recursively instantiated more than 256 times."},
        {"<TEMPLATE id='T'><TEMPLATE_INNER_CONTENT/><T/><T/></TEMPLATE><T/>", "error: Recursion detected"},
        {"<TEMPLATE id='T'><TEMPLATE_INNER_CONTENT/><REPEAT count='2000000000'><T/></REPEAT></TEMPLATE><T/>",
         "error: Recursion detected"},
        {"<INCLUDE file='twice.xml'/>", "error: Recursion detected"},
        {"<DEFINE><C base_type='D'/><D base_type='C'/></DEFINE><C/>", "error: Recursion detected"},
    };
    for (const auto& [body, problem] : cases) ExpectRecovery("<SKIN>" + body + "</SKIN>", problem);
}

TEST_F(SkinParser, FailsWhenCollectionItemsNestWithoutEnd) {
    const std::function<void()> createItem = [&] {
        const CNestingGuard nesting(ENesting::CollectionItem, &log);
        for (int i = 0; i < 2 && nesting.MayExpand(); ++i) createItem();
    };
    parser.SetCloseElementHandler("ITEMS", [&] {
        createItem();
        return true;
    });
    ExpectRecovery("<SKIN><ITEMS/></SKIN>", "error: Recursion detected");
}

TEST_F(SkinParser, ExpandsInternalEntitiesButReadsNoExternalOnes) {
    EXPECT_TRUE(ParseText("<!DOCTYPE SKIN [<!ENTITY a 'x&amp;'><!ENTITY b '&a;&a;'>]><SKIN><A a='&b;'/></SKIN>"));
    EXPECT_EQ(trace, "A a=x&x&()");
    EXPECT_TRUE(
        ParseText("<!DOCTYPE SKIN [<!ENTITY b '&a;&a;'><!ENTITY a 'x'><!ATTLIST A d CDATA '&b;'>]>"
                  "<SKIN><A a='&b;'/><B>&b;</B></SKIN>"));
    EXPECT_EQ(trace, "A a=xx d=xx()B()");
    EXPECT_THAT(Problems(), IsEmpty());
    EXPECT_TRUE(
        ParseText("<!DOCTYPE SKIN [<!ENTITY % b '&#37;a;'><!ENTITY % a '<!ENTITY c \"y\">'>%b;]>"
                  "<SKIN><A a='&c;'/></SKIN>"));
    EXPECT_EQ(trace, "A a=y()");

    folder.Write("secret.xml", "<A/>");
    EXPECT_FALSE(ParseText("<!DOCTYPE SKIN [<!ENTITY e SYSTEM 'secret.xml'>]><SKIN>&e;</SKIN>"));
    EXPECT_EQ(trace, "");

    folder.Write("secret.dtd", "<!ATTLIST A a CDATA 'secret'>");
    for (const std::string type : {"SYSTEM 'secret.dtd'", "[<!ENTITY % e SYSTEM 'secret.dtd'>%e;]"}) {
        ParseText("<!DOCTYPE SKIN " + type + "><SKIN><A/></SKIN>");
        EXPECT_THAT(trace, Not(HasSubstr("secret")));
    }
}

TEST_F(SkinParser, DefusesEntityBombs) {
    // Each entity doubles the one below it; backwards, each refers to one declared after it.
    const auto declare = [](const std::string& kind, const std::string& reference, bool backwards = false) {
        std::string declarations;
        for (int level = 0; level <= 40; ++level) {
            const std::string inner = level == 0 ? " " : reference + "e" + std::to_string(level - 1) + ";";
            const std::string entity =
                "<!ENTITY " + kind + "e" + std::to_string(level) + " '" + inner + (level == 0 ? "" : inner) + "'>";
            declarations = backwards ? entity + declarations : declarations + entity;
        }
        return "<!DOCTYPE SKIN [" + declarations;
    };
    ExpectRecovery(declare("", "&") + "]><SKIN>&e40;</SKIN>", "error: Fatal error");
    ExpectRecovery(declare("", "&") + "<!ATTLIST SKIN a CDATA '&e40;'>]><SKIN/>", "error: Fatal error");
    ExpectRecovery(declare("% ", "&#37;") + "%e40;]><SKIN/>", "error: Fatal error");
    ExpectRecovery(declare("", "&", true) + "<!ATTLIST SKIN a CDATA '&e40;'>]><SKIN/>", "is too large");
    ExpectRecovery(declare("% ", "&#37;", true) + "%e40;]><SKIN/>", "is too large");
    // The undeclared entity in the comment never expands, yet the others still count.
    ExpectRecovery(declare("% ", "&#60;!--&#37;never;--&#62;&#37;") + "%e40;]><SKIN/>", "is too large");
    ExpectRecovery("<!DOCTYPE SKIN [<!ENTITY a '&b;'><!ENTITY b '&a;'><!ATTLIST SKIN a CDATA '&a;'>]><SKIN/>",
                   "error: Fatal error");

    std::string references;
    for (int i = 0; i < 10001; ++i) references += "&e;";
    ExpectRecovery("<!DOCTYPE SKIN [<!ENTITY e ' '>]><SKIN>" + references + "</SKIN>", "error: Fatal error");
}

TEST_F(SkinParser, DefusesEntityBombsWhoseNamesHoldCharactersThatTheCodePageSpellsAsMarks) {
    // Fullwidth "&", ";", "%" and "<" are name characters, and the system's code page spells each as the mark itself.
    for (const std::string wide : {"\xEF\xBC\x86", "\xEF\xBC\x9B", "\xEF\xBC\x85", "\xEF\xBC\x9C"}) {
        std::string declarations = "<!ENTITY e0" + wide + " '  '>";
        for (int level = 1; level <= 14; ++level) {
            const std::string inner = "&e" + std::to_string(level - 1) + wide + ";";
            declarations += "<!ENTITY e" + std::to_string(level) + wide + " '" + inner + inner + "'>";
        }
        ExpectRecovery("<!DOCTYPE SKIN [" + declarations + "<!ATTLIST SKIN a CDATA '&e14" + wide + ";'>]><SKIN/>",
                       "is too large");
    }
}

TEST_F(SkinParser, ReadsNoReferenceInACDataSectionOfAnEntity) {
    // The entity names itself unless a CDATA section holds the reference, and then the measure refuses it when it is
    // declared. A "<![CDATA[" in a comment, an instruction or an attribute value opens no section.
    const std::pair<std::string, bool> cases[] = {
        {"<![CDATA[&#38;e;]]>", true},        {"<![CDATA[&#38;e;]]><A/>", true},
        {"<![CDATA[]]>&#38;e;", false},       {"<!--<![CDATA[-->&#38;e;]]>", false},
        {"<?x <![CDATA[?>&#38;e;]]>", false}, {"<A a=\"&lt;![CDATA[\"/>&#38;e;]]>", false},
    };
    for (const auto& [text, isAccepted] : cases) {
        EXPECT_EQ(ParseText("<!DOCTYPE SKIN [<!ENTITY e '" + text + "'>]><SKIN><B>&e;</B></SKIN>"), isAccepted) << text;
        const auto refusal = ElementsAre(HasSubstr("'e' is too large or refers to itself"));
        EXPECT_THAT(Problems(), isAccepted ? Matcher<std::vector<std::string>>(IsEmpty()) : refusal) << text;
    }
    // Here the measure reads a section where the reader sees an attribute value, which cannot hold a "<": the reader
    // refuses the text when it expands it.
    EXPECT_FALSE(ParseText("<!DOCTYPE SKIN [<!ENTITY e '<A a=\"<![CDATA[\"/>&#38;e;]]>'>]><SKIN><B>&e;</B></SKIN>"));
    EXPECT_THAT(Problems(), Contains(HasSubstr("'<' character cannot be used in attribute value")));
    EXPECT_THAT(Problems(), Not(Contains(HasSubstr("refers to itself"))));
}

/// `count` times `text`, with "#" standing for the number of each.
std::string Repeat(const std::string& text, int count) {
    std::string repeated;
    for (int i = 0; i < count; ++i) {
        const std::size_t mark = text.find('#');
        repeated += mark == text.npos ? text : text.substr(0, mark) + std::to_string(i) + text.substr(mark + 1);
    }
    return repeated;
}

TEST_F(SkinParser, RefusesADoctypeThatMakesTheReaderDoMoreThanTheSkinsSizeAllows) {
    // Each of these makes the reader do far more than the 16 units for each byte and 32 Mi more that it may spend of a
    // load's budget, in a different place: what the reader expands, adds or walks. The limit is counted, so the
    // figures are exact.
    const std::string text(16000, 'x'), spaces(16000, ' ');
    struct SCase {
        const char* where;
        std::string skin;
        const char* figures;
    };
    const SCase cases[] = {
        {"content", "<!DOCTYPE SKIN [<!ENTITY e '" + text + "'>]><SKIN>" + Repeat("&e;", 9999) + "</SKIN>",
         "34291104 units of work that its 46042 bytes"},
        {"elements that an expansion adds",
         "<!DOCTYPE SKIN [<!ENTITY e '" + Repeat("<A/>", 4000) + "'>]><SKIN>" + Repeat("&e;", 50) + "</SKIN>",
         "33813552 units of work that its 16195 bytes"},
        {"an attribute value",
         "<!DOCTYPE SKIN [<!ENTITY s '" + spaces + "'><!ATTLIST A a NMTOKENS #IMPLIED>]><SKIN><A a='" +
             Repeat("&s;", 2000) + "'/></SKIN>",
         "33907808 units of work that its 22086 bytes"},
        {"an attribute default",
         "<!DOCTYPE SKIN [<!ENTITY e '" + text + "'><!ATTLIST A a CDATA '" + Repeat("&e;", 2000) + "'>]><SKIN/>",
         "33907424 units of work that its 22062 bytes"},
        {"a default given to each element",
         "<!DOCTYPE SKIN [<!ATTLIST A a CDATA '" + text + "'>]><SKIN>" + Repeat("<A/>", 4000) + "</SKIN>",
         "34067296 units of work that its 32054 bytes"},
        {"parameter-entity references",
         "<!DOCTYPE SKIN [<!ENTITY % s '" + spaces + "'>" + Repeat("%s;", 3000) + "]><SKIN/>",
         "33955088 units of work that its 25041 bytes"},
        // A hub names 500 entities, 20,000 name the hub, and each of the 500 then grows all of those.
        {"the entity measure",
         "<!DOCTYPE SKIN [<!ENTITY hub '" + Repeat("&t#;", 500) + "'>" + Repeat("<!ENTITY r# '&hub;'>", 20000) +
             Repeat("<!ENTITY t# 'x'>", 500) + "]><SKIN/>",
         "41245808 units of work that its 480711 bytes"},
        {"attributes declared for each element",
         "<!DOCTYPE SKIN [<!ATTLIST A" + Repeat(" a# CDATA #IMPLIED", 20000) + ">]><SKIN>" + Repeat("<A/>", 1000) +
             "</SKIN>",
         "40481360 units of work that its 432933 bytes"},
        {"attributes added to each element",
         "<!DOCTYPE SKIN [<!ATTLIST A" + Repeat(" a# CDATA 'x'", 2000) + ">]><SKIN>" + Repeat("<A/>", 100) + "</SKIN>",
         "34055760 units of work that its 31333 bytes"},
        {"a namespace declared for each element, looked through at every level",
         "<!DOCTYPE SKIN [<!ATTLIST A xmlns:p CDATA 'u'>]><SKIN>" + Repeat("<A>", 8000) + Repeat("</A>", 8000) +
             "</SKIN>",
         "34451408 units of work that its 56061 bytes"},
    };
    for (const SCase& refused : cases) {
        SCOPED_TRACE(refused.where);
        EXPECT_EQ(Testing::CountLeakedBlocks([&] { ParseText(refused.skin); }), 0);
        // The reader's own bound is the one to be passed, unless the parser, which spends only the load's, passes that
        // first, which may depend on the width of pointers.
        const std::string byReader = "error: Fatal error line 1: reading the document would take more than the " +
                                     std::string(refused.figures) +
                                     " allow: its DOCTYPE makes the reader expand or add too much (skin.xml)";
        const std::string byParser =
            "error: Fatal error: loading would take more than the 75000000 units of work that one load may do: ";
        SCOPED_TRACE(refused.skin.substr(0, 200));
        EXPECT_FALSE(ParseText(refused.skin));
        ASSERT_THAT(Problems(), Not(IsEmpty()));
        EXPECT_THAT(Problems().front(), AnyOf(HasSubstr(byReader), StartsWith(byParser)));
        ExpectTrace("<TEMPLATE id='T'><A/></TEMPLATE><REPEAT count='2'><T/></REPEAT>", "A()A()");
    }
}

/// Definitions of `count` tags D0, D1, ... of `size` attributes each, where each stands for the next and the last for
/// `last`.
std::string DefineChain(int count, int size, const std::string& last) {
    std::string definitions = "<DEFINE>";
    for (int i = 0; i < count; ++i) {
        const std::string base = i + 1 < count ? "D" + std::to_string(i + 1) : last;
        definitions += "<D" + std::to_string(i) + " base_type='" + base + "'" +
                       Repeat(" a" + std::to_string(i) + "_#='x'", size) + "/>";
    }
    return definitions + "</DEFINE>";
}

/// A skin of a few KB at most that would make the preprocessor do far more than the 75,000,000 units that a load may
/// spend, and where its last units run out.
struct SRefusal {
    const char* shape;
    std::string body;
    const char* cause;
    // Where else the last units may run out, as the build's width decides.
    std::vector<const char*> otherCauses = {};
};

/// Each load is refused once it has spent the budget, says where, leaks nothing and handles nothing more; the parser is
/// fit for the next file. Each shape spends the whole budget, so it is parsed once, for what it leaks and what it says.
void ExpectRefusals(SkinParser& test, const std::vector<SRefusal>& refusals) {
    for (const SRefusal& refused : refusals) {
        SCOPED_TRACE(refused.shape);
        int lateCalls = 0;
        test.parser.SetOpenElementHandler("A", [&](const Attributes&) {
            lateCalls += test.log.CountFrom(Core::EMessageKind::Error) > 0;
            return true;
        });
        bool parsed = true;
        EXPECT_EQ(Testing::CountLeakedBlocks([&] { parsed = test.Parse(refused.body); }), 0);
        EXPECT_FALSE(parsed);
        // A circle is found at each use until then.
        std::vector<std::string> errors = Testing::LogLines(test.log, Core::EMessageKind::Error);
        ASSERT_THAT(errors, Not(IsEmpty()));
        EXPECT_THAT(errors.back(), StartsWith("error: Fatal error: loading would take more than the "));
        std::vector<testing::Matcher<const std::string&>> causes = {EndsWith(refused.cause)};
        for (const char* other : refused.otherCauses) causes.push_back(EndsWith(other));
        EXPECT_THAT(errors.back(), testing::AnyOfArray(causes));
        errors.pop_back();
        EXPECT_THAT(errors, Each(HasSubstr("Recursion detected: the base_type of")));
        EXPECT_EQ(lateCalls, 0);
    }
    test.parser.SetOpenElementHandler("A", [](const Attributes&) { return true; });
    test.ExpectTrace("<TEMPLATE id='T'><B/></TEMPLATE><REPEAT count='2'><T/></REPEAT>", "B()B()");
}

TEST_F(SkinParser, RefusesALoadThatMakesThePreprocessorDoMoreThanItsFilesAllow) {
    std::string doubling = "<VARIABLE id='v0' value='xxxx'/>";
    for (int i = 0; i < 25; ++i)
        doubling += Core::FormatText("<VARIABLE id='v%d' value='$v%d$$v%d$'/>", i + 1, i, i).GetString();
    std::string templates = "<TEMPLATE id='T0'><A/></TEMPLATE>";
    for (int i = 0; i < 40; ++i)
        templates += Core::FormatText("<TEMPLATE id='T%d'><T%d/><T%d/></TEMPLATE>", i + 1, i, i).GetString();
    ExpectRefusals(
        *this,
        {
            {"a long repeat", "<REPEAT count='4000000'><A/></REPEAT>",
             "replaying elements, for the REPEAT at line 1 of skin.xml"},
            {"an endless repeat of nothing", "<REPEAT count='2000000000'></REPEAT>",
             "replaying elements, for the REPEAT at line 1 of skin.xml"},
            {"nested repeats",
             "<REPEAT count='150' index_name='i'><REPEAT count='150' index_name='j'>"
             "<REPEAT count='150' index_name='k'><A/></REPEAT></REPEAT></REPEAT>",
             "replaying elements, for the REPEAT at line 1 of skin.xml"},
            {"variables that double", doubling, "substituting variables, for the VARIABLE at line 1 of skin.xml"},
            {"templates that double", templates + "<T40/>", "replaying elements, for the T40 at line 1 of skin.xml"},
        });
}

TEST_F(SkinParser, RefusesIncludesThatMakeThePreprocessorDoMoreThanTheirFilesAllow) {
    // The spender spends some 60 % of the budget.
    folder.Write("spender.xml", "<X><REPEAT count='120000'><A/></REPEAT></X>");
    // A leaf of some KB, so that the fan runs out of units at a few thousand leaves, as it would at many more small
    // ones.
    folder.Write("leaf.xml", "<X><A a='" + std::string(2000, 'x') + "'/></X>");
    folder.Write("fan.xml", "<X>" + Repeat("<INCLUDE file='wide.xml'/>", 100) + "</X>");
    folder.Write("wide.xml", "<X>" + Repeat("<INCLUDE file='leaf.xml'/>", 100) + "</X>");
    ExpectRefusals(*this,
                   {
                       {"a file that spends most of the budget, included twice",
                        "<INCLUDE file='spender.xml'/><INCLUDE file='spender.xml'/>",
                        "replaying elements, for the REPEAT at line 1 of spender.xml"},
                       {"a repeated include", "<REPEAT count='80'><INCLUDE file='spender.xml'/></REPEAT>",
                        "replaying elements, for the REPEAT at line 1 of spender.xml"},
                       {"includes that fan out",
                        Repeat("<INCLUDE file='fan.xml'/>", 100),
                        "handling elements, for the A at line 1 of leaf.xml",
                        {"handling elements, for the X at line 1 of leaf.xml",
                         "replaying elements, for the INCLUDE at line 1 of wide.xml, most of them on handling elements",
                         "handling elements, for the INCLUDE at line 1 of wide.xml",
                         "including files again, for the INCLUDE at line 1 of wide.xml"}},
                   });
    EXPECT_TRUE(Parse("<INCLUDE file='spender.xml'/>"));
    EXPECT_THAT(Problems(), IsEmpty());
}

TEST_F(SkinParser, RefusesDefinitionsThatMakeThePreprocessorDoMoreThanTheirFilesAllow) {
    ExpectRefusals(*this, {
                              {"a definition of many attributes", DefineChain(1, 1000, "A") + Repeat("<D0/>", 2000),
                               "resolving definitions, for the D0 at line 1 of skin.xml"},
                              {"a chain of definitions", DefineChain(10, 450, "A") + Repeat("<D0/>", 8000),
                               "resolving definitions, for the D0 at line 1 of skin.xml"},
                              {"a circle behind many definitions", DefineChain(4000, 0, "D0") + Repeat("<D0/>", 1000),
                               "resolving definitions, for the D0 at line 1 of skin.xml"},
                          });
}

TEST_F(SkinParser, AllowsALoadTheSameWorkHoweverLargeItsFiles) {
    // The limit is what a load may cost, about a second of work, whether its files are small or large.
    const std::string spender = "<X><REPEAT count='30000'><A/></REPEAT></X>";
    folder.Write("spender.xml", spender);
    for (const std::size_t padding : {0, 1000000}) {
        EXPECT_FALSE(Parse("<REPEAT count='1000'><INCLUDE file='spender.xml'/></REPEAT>" + std::string(padding, ' ')));
        EXPECT_THAT(Testing::LogLines(log, Core::EMessageKind::Error),
                    ElementsAre("error: Fatal error: loading would take more than the 75000000 units of work that "
                                "one load may do: replaying elements, for the REPEAT at line 1 of spender.xml"));
    }
}

TEST_F(SkinParser, CountsAFileOnceHoweverASkinSpellsIt) {
    // Each reading of the file costs more than the 16 units for each of its bytes that it may add to the limit, so a
    // limit that grew at each spelling would never be reached.
    folder.Write("big.xml", "<X>" + std::string(64 * 1024, ' ') + "</X>");
    int readings = 0;
    parser.SetOpenElementHandler("X", [&](const Attributes&) { return ++readings > 0; });
    for (const char* spelling : {"$index$/../big.xml", "$index$\\..\\.\\BIG.XML"}) {
        SCOPED_TRACE(spelling);
        readings = 0;
        EXPECT_FALSE(Parse("<REPEAT count='3000'><INCLUDE file='" + std::string(spelling) + "'/></REPEAT>"));
        EXPECT_LT(readings, 500);
        ASSERT_THAT(Testing::LogLines(log, Core::EMessageKind::Error), Not(IsEmpty()));
        EXPECT_THAT(Testing::LogLines(log, Core::EMessageKind::Error).back(), HasSubstr("would take more than the"));
    }
    readings = 0;
    EXPECT_TRUE(Parse("<REPEAT count='20'><INCLUDE file='$index$/../big.xml'/></REPEAT>"));
    EXPECT_EQ(readings, 20);
}

TEST_F(SkinParser, ReadsAFileIncludedManyTimesOnceALoadAndHandsOnWhatReadingItAgainWould) {
    // What each INCLUDE delivers, with the variables of its moment, as if each were a file of its own.
    const std::string strip = "<A x='$ch$'>\n<B y='$ch$' z='1'/>\n<INCLUDE file='leaf.xml'/><FAIL/></A>";
    folder.Write("leaf.xml", "<B leaf='$ch$'/>");
    folder.Write("strip.xml", strip);
    std::string kept, read;
    for (int i = 0; i < 3; ++i) {
        const std::string name = "copy" + std::to_string(i) + ".xml";
        folder.Write(name, strip);
        kept += "<VARIABLE id='ch' value='c" + std::to_string(i) + "' override='true'/><INCLUDE file='strip.xml'/>";
        read += "<VARIABLE id='ch' value='c" + std::to_string(i) + "' override='true'/><INCLUDE file='" + name + "'/>";
    }
    EXPECT_FALSE(Parse(read));
    const std::string readTrace = trace;
    EXPECT_FALSE(Parse(kept));
    EXPECT_EQ(trace, readTrace);
    EXPECT_EQ(trace, "A x=c0(B y=c0 z=1()B leaf=c0())A x=c1(B y=c1 z=1()B leaf=c1())A x=c2(B y=c2 z=1()B leaf=c2())");
    EXPECT_THAT(Problems(), IsEmpty());

    // Where the budget runs out, the refusal names the element of the file as reading it again would.
    parser.SetOpenElementHandler("FAIL", [&](const Attributes&) {
        const CLoadBudget& budget = *parser.GetLoadBudget();
        return parser.SpendOnLoad(trace.size() > 40 ? budget.GetLimit() : 0, "building widgets");
    });
    std::vector<std::string> refusals, traces;
    for (const std::string& skin : {read, kept}) {
        EXPECT_FALSE(Parse(skin));
        refusals.push_back(Testing::LogLines(log, Core::EMessageKind::Error).back());
        traces.push_back(trace);
    }
    EXPECT_THAT(refusals, ElementsAre(HasSubstr("building widgets, for the FAIL at line 3 of copy1.xml"),
                                      HasSubstr("building widgets, for the FAIL at line 3 of strip.xml")));
    EXPECT_EQ(traces[1], traces[0]);
    parser.SetOpenElementHandler("FAIL", [](const Attributes&) { return true; });

    // Each further INCLUDE of the file costs no reading: less than a reader, let alone the blocks that one takes.
    const auto spend = [&](int includes) {
        EXPECT_TRUE(Parse(Repeat("<INCLUDE file='strip.xml'/>", includes)));
        return parser.GetLastLoadSpent();
    };
    EXPECT_LT(spend(41) - spend(1), 40 * CLoadBudget::kReadingCost);

    // A file that changes during the load is handed on as it was first read, and read anew at the next load.
    parser.SetOpenElementHandler("B", [&](const Attributes&) { return !folder.Write("leaf.xml", "<A/>").empty(); });
    EXPECT_TRUE(Parse("<INCLUDE file='leaf.xml'/><INCLUDE file='leaf.xml'/>"));
    EXPECT_EQ(trace, "))");
    EXPECT_TRUE(Parse("<INCLUDE file='leaf.xml'/>"));
    EXPECT_EQ(trace, "A()");
}

TEST_F(SkinParser, SpendsOnEachFurtherIncludeOfAKeptFile) {
    // Handing a kept file on again asks the system whether it is there and spells its path again: 10,000 INCLUDEs of a
    // file of one row took 3 to 8 µs each past their element, in each pass, more than their replay was charged.
    folder.Write("a.xml", "<A/>");
    const auto spend = [&](int includes) {
        EXPECT_TRUE(Parse(Repeat("<INCLUDE file='a.xml'/>", includes)));
        return parser.GetLastLoadSpent();
    };
    EXPECT_GE(spend(41) - spend(1), 40u * 1024);
}

TEST_F(SkinParser, ListsAFolderOnceALoadAndReportsAMissingFileOnce) {
    EXPECT_FALSE(Parse("<REPEAT count='1000'><INCLUDE file='$index$/../missing.xml'/></REPEAT>"));
    EXPECT_THAT(Testing::LogLines(log, Core::EMessageKind::Error),
                ElementsAre(EndsWith("\\0\\..\\missing.xml: file does not exist")));

    // A file that appears during the load is seen at the next one, under any spelling of its folder.
    parser.SetOpenElementHandler("A", [&](const Attributes&) { return !folder.Write("late.xml", "<B/>").empty(); });
    EXPECT_FALSE(Parse("<INCLUDE file='late.xml'/><A/><INCLUDE file='0/../late.xml'/>"));
    EXPECT_EQ(trace, ")");
    EXPECT_TRUE(Parse("<INCLUDE file='1/../late.xml'/>"));
    EXPECT_EQ(trace, "B()");
}

TEST_F(SkinParser, SpendsOnLookingForMissingFiles) {
    std::uint64_t spent = 0;
    parser.SetCloseElementHandler("SKIN", [&] {
        spent = parser.GetLoadBudget()->GetSpent();
        return true;
    });
    // Each spelling is a new one, which the system resolves: 100,000 of them took a second, some 2,000 units each.
    EXPECT_FALSE(Parse("<REPEAT count='1000'><INCLUDE file='$index$/../none.xml'/></REPEAT>"));
    EXPECT_GE(spent, 1000u * 2048);
    // A folder whose spelling the system may read otherwise is listed at each spelling, and each name costs.
    for (int i = 0; i < 500; ++i) folder.Write("many/f" + std::to_string(i), "");
    EXPECT_FALSE(Parse("<REPEAT count='10'><INCLUDE file='$index$. /../many/none.xml'/></REPEAT>"));
    EXPECT_GE(spent, 10u * 500 * 256);
    EXPECT_THAT(Testing::LogLines(log, Core::EMessageKind::Error), ElementsAre(EndsWith("file does not exist")));
}

TEST_F(SkinParser, NamesTheWorkThatSpentTheLoadWhereTheReaderRunsOut) {
    // A handler spends nearly all of the load; the reader then runs out as it reads the next element. The skin has no
    // DOCTYPE to blame.
    parser.SetOpenElementHandler("P", [&](const Attributes&) {
        const CLoadBudget& budget = *parser.GetLoadBudget();
        return parser.SpendOnLoad(budget.GetLimit() - budget.GetSpent() - 100, "building widgets");
    });
    EXPECT_FALSE(Parse("<P/>" + Repeat("<B b='" + std::string(200, 'b') + "'/>", 50)));
    EXPECT_THAT(Testing::LogLines(log, Core::EMessageKind::Error),
                ElementsAre("error: Fatal error line 1: loading would take more than the 75000000 units of work that "
                            "one load may do: reading files, for skin.xml, most of them on building widgets"));
    ExpectTrace("<TEMPLATE id='T'><A/></TEMPLATE><REPEAT count='2'><T/></REPEAT>", "A()A()");
}

TEST_F(SkinParser, ReadsTheFactorySkinsKnobAThousandTimesWithinAQuarterOfItsBudget) {
    std::uint64_t spent = 0, limit = 0;
    parser.SetCloseElementHandler("SKIN", [&] {
        spent = parser.GetLoadBudget()->GetSpent();
        limit = parser.GetLoadBudget()->GetLimit();
        return true;
    });
    for (const char* tag : {"COLUMN", "TEXT", "IMAGE_PARAM_KNOB", "TOOLTIP", "PARAM_TEXT"})
        parser.SetOpenElementHandler(tag, [](const Attributes&) { return true; });
    EXPECT_TRUE(Parse(Testing::MakeRepeatedKnobs(1000, "dsp.input$index$")));
    EXPECT_THAT(Problems(), IsEmpty());
    EXPECT_GT(spent, 0u);
    EXPECT_LT(spent, limit / 4);
}

TEST_F(SkinParser, StopsTheReaderOnlyWhereItCanGoOn) {
    // References first spend almost all of the budget; what follows makes the reader copy into a placeholder of its
    // own, or grow its stack of readers for the 17th nested expansion. Stopped inside either, it freed a block twice.
    const auto spend = [](const std::string& reference, int count) {
        return "<!ENTITY " + std::string(reference == "%s;" ? "% " : "") + "s ''>" + Repeat(reference, count);
    };
    std::string chain = "<!ENTITY n0 'x'>";
    for (int i = 1; i <= 17; ++i) chain += "<!ENTITY n" + std::to_string(i) + " '&n" + std::to_string(i - 1) + ";'>";
    const std::string value(100, 'v');
    const std::string shapes[] = {
        "<!DOCTYPE SKIN [" + spend("%s;", 1056) + Repeat("<!ENTITY a '" + value + "'>", 1000) + "]><SKIN/>",
        "<!DOCTYPE SKIN [" + spend("%s;", 1055) + Repeat("<!ATTLIST A b CDATA '" + value + "'>", 1000) + "]><SKIN/>",
        "<!DOCTYPE SKIN [" + spend("&s;", 0) + chain + "]><SKIN>" + Repeat("&s;", 924) + "&n17;</SKIN>" +
            std::string(1222, ' '),
    };
    for (const std::string& shape : shapes) {
        SCOPED_TRACE(shape.substr(shape.size() - 60));
        EXPECT_EQ(Testing::CountLeakedBlocks([&] { ParseText(shape); }), 0);
        EXPECT_TRUE(ParseText(shape));
        ExpectTrace("<TEMPLATE id='T'><A/></TEMPLATE><REPEAT count='2'><T/></REPEAT>", "A()A()");
    }
}

TEST_F(SkinParser, RefusesALoadWhoseBudgetRunsOutAfterTheReadersLastCallback) {
    // The root's close leaves the load's budget a few units, which the reader then spends on the white space after the
    // root, where it reports nothing. It has ended its document when it returns.
    std::uint64_t left = 0;
    parser.SetCloseElementHandler("SKIN", [&] {
        CLoadBudget& budget = *parser.GetLoadBudget();
        budget.SpendBesideReading(budget.GetLimit() - budget.GetSpent() - left);
        return true;
    });
    for (const std::uint64_t margin : {0, 1000}) {
        SCOPED_TRACE(margin);
        left = margin;
        EXPECT_FALSE(ParseText("<SKIN>\n<A/>\n</SKIN>" + std::string(7000, ' ')));
        EXPECT_THAT(Testing::LogLines(log, Core::EMessageKind::Error),
                    ElementsAre("error: Fatal error line 3: loading would take more than the 75000000 units of work "
                                "that one load may do: reading files, for skin.xml"));
    }
    parser.SetCloseElementHandler("SKIN", [] { return true; });
    ExpectTrace("<TEMPLATE id='T'><A/></TEMPLATE><REPEAT count='2'><T/></REPEAT>", "A()A()");
}

TEST(LoadBudget, CountsNothingOfWhatItRefusesOnceSpent) {
    CoreUtilities::CMemMessageLog log;
    CLoadBudget budget{CParseLog(&log)};
    const auto place = [] { return "the A at line 1 of a.xml"; };
    ASSERT_TRUE(budget.Charge(budget.GetLimit() - 10, "building widgets", place));
    EXPECT_FALSE(budget.Charge(100, "building widgets", place));
    const std::uint64_t spent = budget.GetSpent();
    // What later work asks for is not done.
    EXPECT_FALSE(budget.Charge(50'000'000, "building collection items", place));
    EXPECT_FALSE(budget.SpendBesideReading(1000));
    EXPECT_FALSE(budget.Spend(1000));
    EXPECT_EQ(budget.GetSpent(), spent);
    EXPECT_TRUE(budget.IsSpent());
    EXPECT_EQ(Testing::LogLines(log, Core::EMessageKind::Error).size(), 1u);
}

TEST_F(SkinParser, SpendsOnWhatTheReaderCopiesForEachElement) {
    // The reader normalises, hashes and copies a namespace default for each element that it is given to.
    const std::string name(1000000, 'u');
    ExpectRecovery(
        "<!DOCTYPE SKIN [<!ATTLIST A xmlns:p CDATA '" + name + "'>]><SKIN>" + Repeat("<A/>", 1000) + "</SKIN>",
        "reading the document would take more than the 49619392 units of work that its 1004060 bytes allow");
    // A default whose copies take blocks of the size of the reader that an expansion pushes is copied for each element
    // at the cost of its bytes.
    const std::string value(
        xercesc::XMLPlatformUtils::alignPointerForNewBlockAllocation(sizeof(void*)) + sizeof(xercesc::XMLReader) - 2,
        'v');
    ExpectRecovery("<!DOCTYPE SKIN [<!ATTLIST C a CDATA '" + value + "'>]><SKIN>" + Repeat("<C/>", 800) + "</SKIN>",
                   "reading the document would take more than");
}

TEST_F(SkinParser, ReadsSkinsThatExpandShortEntitiesThousandsOfTimes) {
    const std::string declarations = "<!DOCTYPE SKIN [<!ENTITY m '0123456789'>]>";
    std::string forward = "<!DOCTYPE SKIN [";
    for (int i = 0; i < 10; ++i) forward += "<!ENTITY b" + std::to_string(i) + " '" + Repeat("&l#;", 2000) + "'>";
    forward += Repeat("<!ENTITY l# 'x'>", 2000) + "<!ATTLIST B a CDATA '" + Repeat("&b#;", 10) + "'>]>";
    const std::pair<std::string, std::string> skins[] = {
        {declarations + "<SKIN>" + Repeat("<B>&m;</B>", 2000) + "</SKIN>", Repeat("B()", 2000)},
        {declarations + "<SKIN><B a='" + Repeat("&m;", 2000) + "'/></SKIN>",
         "B a=" + Repeat("0123456789", 2000) + "()"},
        {declarations + "<SKIN>" + Repeat("<B a='&m;'/>", 2000) + "</SKIN>", Repeat("B a=0123456789()", 2000)},
        {forward + "<SKIN><B/></SKIN>", "B a=" + std::string(20000, 'x') + "()"},
    };
    for (const auto& [skin, expected] : skins) {
        SCOPED_TRACE(skin.substr(0, 60));
        EXPECT_TRUE(ParseText(skin));
        EXPECT_EQ(trace, expected);
        EXPECT_THAT(Problems(), IsEmpty());
    }
}

/// Each kind of work that a costly DOCTYPE may make the reader do, one test each: the emulated 32-bit reader takes
/// more than a minute over all of them.
enum class ECostlyWork { Content, AttributeValues, Defaults, ParameterReferences, Redeclarations, Namespaces };

struct CostlyDoctype : SkinParser, WithParamInterface<ECostlyWork> {};

TEST_P(CostlyDoctype, IsRefusedWhereverItsBudgetRunsOutWithoutHarm) {
    parser.SetOpenElementHandler("N", [](const Attributes&) { return true; });
    // A default that no element takes spends most of the budget at once; then each shape spends the rest on one kind
    // of work, item by item. Each byte more of the file lets it spend 16 units more, so the padding moves where the
    // budget runs out through 1,296 units of the items, in steps of 16.
    const std::string spend = "<!DOCTYPE SKIN [<!ENTITY big '" + std::string(16000, 'x') + "'><!ATTLIST P a CDATA '" +
                              Repeat("&big;", 150) + "'>";
    ASSERT_TRUE(ParseText(spend + "]><SKIN/>"));
    const std::string text(10, 'v'), spaces(10, ' ');
    const std::string skin = [&] {
        switch (GetParam()) {
            case ECostlyWork::Content:
                return spend + "<!ENTITY e '" + text + "'>]><SKIN><N>" + Repeat("&e;", 9000) + "</N></SKIN>";
            case ECostlyWork::AttributeValues:
                return spend + "<!ENTITY e '" + text + "'>]><SKIN>" + Repeat("<N a='&e;'/>", 9000) + "</SKIN>";
            case ECostlyWork::Defaults:
                return spend + "<!ATTLIST N a CDATA '" + text + "'>]><SKIN>" + Repeat("<N/>", 20000) + "</SKIN>";
            case ECostlyWork::ParameterReferences:
                return spend + "<!ENTITY % s '" + spaces + "'>" + Repeat("%s;", 20000) + "]><SKIN/>";
            case ECostlyWork::Redeclarations:
                return spend + "<!ENTITY % t '<!ENTITY a \"" + text + "\"><!ATTLIST A a CDATA \"" + text + "\">'>" +
                       Repeat("%t;", 40000) + "]><SKIN/>";
            case ECostlyWork::Namespaces:
                return spend + "<!ATTLIST N xmlns:p CDATA '" + text + "'>]><SKIN>" + Repeat("<N/>", 20000) + "</SKIN>";
        }
        return std::string();
    }();
    ParseText(skin);
    // The log holds what it was told, the warnings that each redeclaration gives among it.
    log.Clear();
    const std::ptrdiff_t before = Testing::CountLiveBlocks();
    for (int padding = 0; padding < 1300 / 16; ++padding) {
        EXPECT_FALSE(ParseText(skin + std::string(padding, ' ')));
        // The parser spends the same budget on the elements that it is handed, and may be the one to run it out.
        ASSERT_THAT(Testing::LogLines(log, Core::EMessageKind::Error),
                    ElementsAre(AnyOf(HasSubstr("reading the document would take more than"),
                                      HasSubstr("loading would take more than"))))
            << padding;
        log.Clear();
        EXPECT_EQ(Testing::CountLiveBlocks(), before) << padding;
    }
    ExpectTrace("<TEMPLATE id='T'><A/></TEMPLATE><REPEAT count='2'><T/></REPEAT>", "A()A()");
}

INSTANTIATE_TEST_SUITE_P(EveryKind, CostlyDoctype,
                         Values(ECostlyWork::Content, ECostlyWork::AttributeValues, ECostlyWork::Defaults,
                                ECostlyWork::ParameterReferences, ECostlyWork::Redeclarations,
                                ECostlyWork::Namespaces));

TEST_F(SkinParser, SpendsOnTheSpacesThatAnAttributeOfTokensDrops) {
    // The reader reads 16,000 spaces at each of 4,000 expansions, and drops them all from the values.
    const std::string skin = "<!DOCTYPE SKIN [<!ENTITY s '" + std::string(16000, ' ') +
                             "'><!ATTLIST A a NMTOKENS #IMPLIED>]><SKIN>" + Repeat("<A a='&s;'/>", 4000) + "</SKIN>";
    ExpectRecovery(skin, "reading the document would take more than");
}

TEST_F(SkinParser, ReadsADocumentInAnyEncodingAPieceAtATime) {
    // The reader is given the file a few hundred bytes at a time: a declaration, or a character of two bytes, may
    // cross the places where the pieces meet.
    const std::string body = "<SKIN>" + Repeat("<A a='#'/>", 200) + "</SKIN>";
    std::string wide = "\xFF\xFE";
    for (const char c : body) wide += std::string{c, '\0'};
    for (const std::string& text :
         {wide, "\xEF\xBB\xBF" + body, "<?xml version='1.0'" + std::string(600, ' ') + "?>" + body}) {
        EXPECT_TRUE(ParseText(text));
        EXPECT_EQ(trace, Repeat("A a=#()", 200));
        EXPECT_THAT(Problems(), IsEmpty());
    }
    const std::string declaration = "<?xml version='1.0' encoding='UTF-8'?>", start = "<SKIN><A a='";
    for (std::size_t shift = 0; shift < 4; ++shift) {
        const std::string spaces(512 - declaration.size() - start.size() - shift, ' ');
        EXPECT_TRUE(ParseText(declaration + spaces + start + "\xC3\xA9'/></SKIN>")) << shift;
        EXPECT_EQ(trace.size(), std::string("A a=()").size() + 1) << shift;
    }
}

TEST_F(SkinParser, ReadsASkinThatExpandsAShortEntityHundredsOfTimes) {
    // The reader that each expansion pushes holds 160 KB, which 600 expansions would spend three times over; once it
    // is given back, it costs only what an expansion can use of it.
    EXPECT_TRUE(ParseText("<!DOCTYPE SKIN [<!ENTITY e 'x'>]><SKIN><A a='" + Repeat("&e;", 600) + "'/></SKIN>"));
    EXPECT_EQ(trace, "A a=" + std::string(600, 'x') + "()");
    EXPECT_THAT(Problems(), IsEmpty());
}

TEST_F(SkinParser, RecordedContentReplaysAfterTheParseInAnotherParser) {
    folder.Write("item.xml", "<B/>");
    ExpectTrace(
        "<VARIABLE id='v' value='1'/><TEMPLATE id='T'><A a='$v$ $item$'/></TEMPLATE>"
        "<COLLECTION id='c'><T/><REPEAT count='2'><INCLUDE file='item.xml'/></REPEAT></COLLECTION><B/>",
        "B()");
    EXPECT_STREQ(saved.GetValue("id"), "c");

    Serialization::CMemDataObject memory;
    STracingParser item;
    ASSERT_TRUE(state.Serialize(memory) && item.parser.GetPublicState().DeSerialize(memory));
    EXPECT_TRUE(item.parser.Replay(*content, CNamedAttributes{{"item", "c[0]"}}));
    EXPECT_EQ(item.trace, "A a=1 c[0]()B()B()");
}

TEST_F(SkinParser, ParsesOnSeveralThreadsAtOnce) {
    const std::string path = folder.Write("a.xml", "<A/>");
    const auto parseOften = [&] {
        STracingParser own;
        for (int i = 0; i < 5; ++i) EXPECT_TRUE(own.parser.ParseFile(path.c_str()));
    };
    const std::jthread other(parseOften);
    parseOften();
}

TEST_F(SkinParser, DerivesImageFilesFromTheirNameParts) {
    parser.GetPublicState().rootFolder = folder.Path().c_str();
    for (const char* name : {"f.png", "f_on.png", "f_on_mask.png", "f_mouse_mask.png", "F_Big.PNG"})
        folder.Write(name, "");
    const CNamedAttributes attributes{{"image", "f.png"}, {"image_own", "gone.png"}, {"lost", "gone.png"}};
    const auto path = [&](const char* name) { return CSkinParser::FoundPath(folder.Path(name).c_str()); };

    EXPECT_EQ(parser.GetFileAttributeOrDerived({"image", "_own"}, attributes), path("gone.png"));
    EXPECT_EQ(parser.GetFileAttributeOrDerived({"image", "_on"}, attributes), path("f_on.png"));
    EXPECT_EQ(parser.GetFileAttributeOrDerived({"image", "_off"}, attributes), path("f.png"));
    EXPECT_EQ(parser.GetFileAttributeOrDerived({"image", "_big"}, attributes), path("f_big.png"));
    EXPECT_EQ(parser.GetFileAttributeOrDerived({"lost", "_on"}, attributes), std::nullopt);
    EXPECT_EQ(parser.GetSuffixedFileAttribute(attributes, {"image", "_on"}, {"_mouse", "_mask"}),
              path("f_on_mask.png"));
    EXPECT_EQ(parser.GetSuffixedFileAttribute(attributes, {"image", "_off"}, {"_mouse", "_mask"}),
              path("f_mouse_mask.png"));
    EXPECT_EQ(parser.GetSuffixedFileAttribute(attributes, {"image"}, {"_mask"}), std::nullopt);
}

TEST_F(SkinParser, JoinsEachFileAttributeToTheRootFolderOfTheMoment) {
    // The parser keeps the last path that it joined; a new root folder or a new file must not get the old one.
    const std::pair<const char*, const char*> asked[] = {{"C:\\skins", "img/a.png"},
                                                         {"C:\\skins", "img/a.png"},
                                                         {"C:\\other\\", "img/a.png"},
                                                         {"C:\\other\\", "img//b.png"},
                                                         {"", "img//b.png"},
                                                         {"", ""},
                                                         {"D:/x//", ""},
                                                         {"D:/x//", "/c.png"},
                                                         {"C:\\skins", "img/a.png"}};
    for (const auto& [root, file] : asked) {
        parser.GetPublicState().rootFolder = root;
        EXPECT_EQ(parser.GetFileAttribute(CNamedAttributes{{"image", file}}, "image"), JoinSkinPath(root, file))
            << root << " " << file;
    }
}

TEST_F(SkinParser, FindsFilesAsTheSystemOpensThem) {
    for (const char* name : {"knob.png", "Big.PNG", "sub\\a.png"}) folder.Write(name, "");
    // Names that the narrow listing of a folder would spell as plain letters.
    for (const wchar_t* name : {L"kn\u0101b.png", L"f\u0131le.png"})
        std::ofstream(std::filesystem::path(folder.Path()) / name).put('x');
    const std::string longName(261 - folder.Path().size() - 1, 'y');
    std::ofstream(std::filesystem::path(L"\\\\?\\" + std::filesystem::path(folder.Path(longName)).wstring())).put('x');

    const std::vector<std::string> names{"knob.png",   "KNOB.PNG",      "big.png",     "gone.png",      "sub",
                                         "sub\\A.PNG", "sub\\gone.png", "sub.\\a.png", "sub \\a.png",   "knob.png.",
                                         "knob.png ",  "knob.png. .",   "sub.",        "sub\\a.png.",   "nul",
                                         "NUL.png",    "aux",           "con.txt",     "com1",          "lpt1.x",
                                         "conin$",     "knab.png",      "file.png",    "k\xf6\x62.png", longName};
    // Asked again, and under other spellings of the folder, each gets what the system says.
    for (const std::string& spelling : {folder.Path(), folder.Path() + "\\sub\\..", folder.Path()}) {
        for (const std::string& name : names) {
            const std::string path = spelling + "\\" + name;
            EXPECT_EQ(parser.FileExists(path.c_str()), System::FileExists(path.c_str())) << path;
        }
    }
}

TEST_F(SkinParser, GivesEachFileTheFirstSpellingAskedForSinceAParseBegan) {
    folder.Write("sub\\a.png", "");
    folder.Write("b.png", "");
    const std::string a = folder.Path("sub\\a.png"), otherA = folder.Path() + "\\SUB\\.\\A.png";
    const std::string b = folder.Path("b.png"), gone = folder.Path("gone.png"), relative = "sub\\a.png";
    const auto first = [&](const std::string& path) {
        return std::string(parser.GetFirstSpelling(path.c_str()).GetString());
    };
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(first(a), a);
        EXPECT_EQ(first(otherA), a);
        EXPECT_EQ(first(b), b);
        EXPECT_EQ(first(gone), gone);
        EXPECT_EQ(first(relative), relative);
    }
    ASSERT_TRUE(Parse(""));
    EXPECT_EQ(first(otherA), otherA);
    EXPECT_EQ(first(a), otherA);
}

TEST(SkinParserStores, ReadBackWhatTheyWrote) {
    CTemplateParser recorder, copy;
    recorder.BeginTemplate(CNamedAttributes{{"id", "T"}, {"x", "1"}});
    recorder.RecordOpen("A", CNamedAttributes{{"a", "$x$"}});
    recorder.RecordOpen("B", CNamedAttributes());
    recorder.EndTemplate();
    Serialization::CMemDataObject memory;
    ASSERT_TRUE(recorder.GetTemplates().Serialize(memory) && copy.GetTemplates().DeSerialize(memory));
    STracingParser target;
    target.parser.Replay(*copy.GetTemplates().Find("T"), CNamedAttributes());
    EXPECT_EQ(target.trace, "A a=1(B())");

    CDefineParser written(nullptr), read(nullptr);
    written.Define("C", CNamedAttributes{{"base_type", "A"}});
    written.Define("D", CNamedAttributes{{"base_type", "A"}});
    read.Define("D", CNamedAttributes{{"base_type", "B"}});
    ASSERT_TRUE(written.Serialize(memory) && read.DeSerialize(memory));
    EXPECT_STREQ(read.GetBaseType("C"), "A");
    EXPECT_STREQ(read.GetBaseType("D"), "B");
}

}  // namespace
}  // namespace Quarn::SkinEngine
