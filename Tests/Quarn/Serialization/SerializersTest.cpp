/*
 * Passes values through serializers and back, mostly as XML text, and feeds the readers text that
 * is incomplete or contradicts itself. Polymorphic objects are rebuilt through a registered class
 * id, containers through a stored count and numbered items. For the failing cases it matters as
 * much what the target holds afterwards as that false is returned, since some readers keep the old
 * content, some keep what was read so far and some clear it.
 */
#include <gmock/gmock.h>

#include <list>

#include "Quarn/Serialization/ContainerSerializers.h"
#include "Quarn/Serialization/MemDataObject.h"
#include "Quarn/Serialization/NamedAttributesSerializer.h"
#include "Quarn/Serialization/NamedValues.h"
#include "Tests/Support/PrintCharString.h"
#include "Tests/Support/XmlText.h"

namespace Quarn::Serialization {
namespace {

using Testing::CXmlText;
using testing::ElementsAre;
using Testing::ToXml;

// A minimal interface and one class behind it, enough to show that the class is picked by the
// stored id and not by the static type.
struct IShape : ITypeSerializable {
    static constexpr const char* kTypeId = "{shape}";
    int size = 0;
};

struct SSquare : IShape {
    static constexpr const char* kTypeId = "{square}";
    const char* GetTypeId() const override { return kTypeId; }
    bool Serialize(IWriteDataStream& stream) const override { return stream.WriteInt("size", size); }
    bool DeSerialize(const IReadDataStream& stream) override { return stream.ReadInt("size", size); }
};

TEST(TypedPointer, IsCreatedAgainFromItsClassId) {
    // A static member of a class template is instantiated when it is used, so naming it here makes
    // sure that it exists. The stored {square} can be created just because of this registration.
    ASSERT_TRUE((Runtime::TStaticFactory<SSquare, IShape>::registered));
    TSerializableNamedTypedPointer<IShape> written("n", std::make_unique<SSquare>());
    written.value->size = 4;
    const std::string text = ToXml(written);
    EXPECT_EQ(text,
              "<name>n</name><value><isNull>0</isNull><type>{square}</type><content><size>4</size></content></value>");

    TSerializableNamedTypedPointer<IShape> read;
    ASSERT_TRUE(read.DeSerialize(CXmlText(text)));
    EXPECT_EQ(read.value->size, 4);
    // A stored null empties the pointer but counts as a failure here, while the reader in the next
    // test reports success for it.
    EXPECT_FALSE(read.DeSerialize(CXmlText("<name>n</name><value><isNull>1</isNull></value>")));
    EXPECT_EQ(read.value, nullptr);
}

TEST(TypedPointer, OnlyAStoredNullReadsAsNullWithSuccess) {
    // After the stored null come a missing type, an unknown type and content without the size that
    // SSquare needs. In the last case the object could be created, but it is not handed out
    // because its own read failed.
    const std::pair<std::string, bool> cases[] = {
        {ToXml(CTypeSerializer(nullptr)), true},
        {"", false},
        {"<isNull>0</isNull>", false},
        {"<isNull>0</isNull><type>{circle}</type><content><size>4</size></content>", false},
        {"<isNull>0</isNull><type>{square}</type><content/>", false}};
    for (const auto& [text, result] : cases) {
        TRuntimeDeSerializer<IShape> reader;
        EXPECT_EQ(reader.DeSerialize(CXmlText(text)), result) << text;
        EXPECT_EQ(reader.TakeObject(), nullptr) << text;
    }
}

TEST(VectorSerializers, ReadIntoTheGivenSizeOrTheStoredOne) {
    const std::string text = ToXml(TVectorSerializer(std::vector<float>{1, 2, 3}, "p"));
    EXPECT_EQ(text, "<pCount>3</pCount><p0>1</p0><p1>2</p1><p2>3</p2>");

    Core::TDynamicVector<float> vector(2);
    // The fixed reader ignores the stored count of 3 and fills the two elements that it was given.
    EXPECT_TRUE(TVectorDeSerializer(vector, "p").DeSerialize(CXmlText(text)));
    EXPECT_THAT(std::vector(vector.begin(), vector.end()), ElementsAre(1, 2));
    EXPECT_TRUE(TDynamicVectorDeSerializer(vector, "p").DeSerialize(CXmlText(text)));
    // p0 is missing, so the read fails, but it goes on to p1. Elements without an item keep their
    // value, hence 1, 5, 3.
    EXPECT_FALSE(TVectorDeSerializer(vector, "p").DeSerialize(CXmlText("<p1>5</p1>")));
    EXPECT_THAT(std::vector(vector.begin(), vector.end()), ElementsAre(1, 5, 3));
}

TEST(VectorSerializers, RefuseCountsThatTheDataDoesNotHold) {
    for (const std::string count : {"-1", "2", "2000000000"}) {
        // The text holds the first item and the one numbered 1999999999. A count of 2000000000
        // therefore has its last item present, so looking at that one alone would not reveal the
        // gap.
        const CXmlText xml("<pCount>" + count + "</pCount><p0>1</p0><p1999999999>1</p1999999999>");
        std::vector<float> numbers{9};
        std::vector<SSquare> objects;
        EXPECT_FALSE(TDynamicVectorDeSerializer(numbers, "p").DeSerialize(xml));
        EXPECT_FALSE(TDynamicVectorDeSerializer(objects, "p").DeSerialize(xml));
        // The count is rejected before the target is resized or written.
        EXPECT_THAT(numbers, ElementsAre(9));
        EXPECT_TRUE(objects.empty());
    }
}

TEST(ListSerializers, AppendItemsUpToTheFirstThatFails) {
    using Item = TSerializableNamedValue<char*>;
    const std::string first = "<i0><name>a</name><value>x</value></i0>";
    std::list<Item> list{Item("a", "x")};
    EXPECT_EQ(ToXml(TStdContainerSerializer(list, "i")), "<iCount>1</iCount>" + first);

    // The second item has no value, so reading stops there. The first has been appended behind the
    // item already in the list, and the third is not reached although it could be read.
    const CXmlText xml("<iCount>3</iCount>" + first + "<i1><name>b</name></i1><i2><name>c</name><value/></i2>");
    EXPECT_FALSE(TStdContainerDeSerializer(list, "i").DeSerialize(xml));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.back().value, "x");
}

TEST(NamedAttributes, AreReplacedByWhatWasStored) {
    Containers::CNamedAttributes written{{"b", "1"}, {"a", ""}};
    written.SetValue("b", "2");
    CMemDataObject memory;
    ASSERT_TRUE(CSerializableNamedAttributes(written).Serialize(memory));

    Containers::CNamedAttributes read{{"old", "x"}};
    CSerializableNamedAttributes reader(read);
    EXPECT_TRUE(reader.DeSerialize(memory));
    EXPECT_STREQ(read.GetValue("a"), "");
    EXPECT_STREQ(read.GetValue("b"), "2");
    EXPECT_EQ(read.GetValue("old"), nullptr);

    for (const int count : {-1, 2000000000}) {
        // Just the count is overwritten, so the intact attributes in memory show that the count
        // alone makes the read fail.
        memory.WriteInt("count", count);
        EXPECT_FALSE(reader.DeSerialize(memory));
    }
    // Data without a count reads as an empty set and succeeds, which removes what was there.
    EXPECT_TRUE(reader.DeSerialize(CMemDataObject()));
    EXPECT_EQ(read.GetValue("a"), nullptr);

    CXmlDataObject unwritable("R");
    // After loading zero bytes the object accepts no writes, and the serializer must pass that
    // failure on.
    unwritable.LoadFromBuffer("", 0);
    EXPECT_FALSE(CNamedAttributesSerializer(written).Serialize(unwritable));
}

TEST(MemDataObject, KeepsEveryKindThroughXmlAndReadsOnlyTheKindWritten) {
    CMemDataObject written;
    written.WriteInt("i", 5);
    EXPECT_EQ(ToXml(written),
              "<ItemsCount>1</ItemsCount><ItemName0>i</ItemName0><Item0><type>2</type><value>BQAAAA==</value></Item0>");
    // Writing under a name again replaces both value and kind, so reading "i" as an int fails
    // below.
    written.WriteString("i", "ab");
    written.WriteDouble("d", 0.1);
    written.WriteBool("b", true);
    written.WriteData("x", ByteBlock{0, 9});
    written.WriteObject("o", TSerializableNamedValue<float>("n", 0.5f));

    CMemDataObject read;
    ASSERT_TRUE(read.DeSerialize(CXmlText(ToXml(written))));
    Core::CCharString text;
    double real = 0;
    bool flag = false;
    ByteBlock bytes;
    TSerializableNamedValue<float> object;
    EXPECT_TRUE(read.ReadString("i", text) && read.ReadDouble("d", real) && read.ReadBool("b", flag) &&
                read.ReadData("x", bytes) && read.ReadObject("o", object));
    int number = 0;
    // Kinds are not converted: a double does not read as a float, nor raw data as an object. These
    // reads must also leave their target alone, as the 0.5 checked last shows.
    EXPECT_FALSE(read.ReadInt("i", number) || read.ReadFloat("d", object.value) || read.ReadObject("x", object));
    EXPECT_EQ(text, "ab");
    EXPECT_EQ(real, 0.1);
    EXPECT_TRUE(flag);
    EXPECT_THAT(bytes, ElementsAre(0, 9));
    EXPECT_EQ(object.value, 0.5f);
}

TEST(MemDataObject, DropsDamagedItemsAndStopsWhereTheDataEnds) {
    const std::string items =
        "<ItemName0>unterminated</ItemName0><Item0><type>5</type><value>YWJj</value></Item0>"
        "<ItemName1>short</ItemName1><Item1><type>2</type><value>BQA</value></Item1>";
    // The larger count promises items that do not exist. Reading must end at the first one
    // missing, with the same outcome as for the true count of 2.
    for (const std::string count : {"2", "2000000000"}) {
        CMemDataObject read;
        EXPECT_FALSE(read.DeSerialize(CXmlText("<ItemsCount>" + count + "</ItemsCount>" + items)));
        int number = 0;
        EXPECT_FALSE(read.HasValue("unterminated"));
        // A damaged item may keep its name and still be unreadable, so HasValue does not promise
        // that a read succeeds. The first item is dropped altogether.
        EXPECT_TRUE(read.HasValue("short"));
        EXPECT_FALSE(read.ReadInt("short", number));
    }
    EXPECT_FALSE(CMemDataObject().DeSerialize(CXmlText("<ItemsCount>-1</ItemsCount>")));
}

}  // namespace
}  // namespace Quarn::Serialization
