/*
 * Checks who owns what in the collections and vectors. Collections copy their source, while joined
 * vectors and windows are views that write through to the elements below. The pointer vector can
 * list foreign objects beside clones of its own.
 */
#include "Quarn/CoreUtilities/Collection.h"

#include <gtest/gtest.h>

#include <string>

#include "Quarn/Containers/VectorAdapter.h"
#include "Tests/Support/Cloneable.h"

namespace Quarn::CoreUtilities {
namespace {

using namespace Containers;

struct CLetter {
    void CopyFrom(const CLetter& other) { value = other.value; }

    // Marks an element that nothing has been copied into, which makes such elements visible in the
    // spelled text.
    char value = '?';
};

constexpr CLetter kTable[] = {{'a'}, {'b'}, {'c'}};

// Reading through the interface lets the same helper spell collections and views alike.
std::string Spell(const IConstVector<CLetter>& letters) {
    std::string text;
    for (int i = 0; i < letters.GetCount(); ++i) text += letters.GetAt(i)->value;
    return text;
}

TEST(Collection, HoldsCopiesOfItsSource) {
    TCollection<CLetter, CLetter> fromTable(3, kTable);
    TDynamicCollection<CLetter, CLetter> copy(5);
    // The copy starts with five elements and ends with the three of its source.
    copy.CopyFrom(fromTable);
    fromTable.GetAt(0)->value = 'x';
    EXPECT_EQ(Spell(fromTable), "xbc");
    EXPECT_EQ(Spell(copy), "abc");
}

TEST(Collection, CanBeJoinedAndSeenThroughAWindow) {
    TCollection<CLetter, CLetter> first(2);
    TCollection<CLetter, CLetter> second(3, kTable);
    TVectorMux<CLetter> joined(first, second);
    TVectorAdapter<CLetter, CLetter> window(joined, 1, 3);
    window.GetAt(1)->value = 'x';
    EXPECT_EQ(Spell(window), "?xb");
    EXPECT_EQ(Spell(TConstVectorAdapter<CLetter, CLetter>(joined)), "??xbc");
}

TEST(PointersValueVector, OwnsItsClonesButNotTheObjectsThatItLists) {
    Testing::CCloneable original{1};
    {
        TPointersValueVector<Testing::CCloneable> vector(2);
        vector.SetPointer(0, &original);
        vector.SetValue(1, original);
        original.value = 2;
        EXPECT_EQ(vector.GetValue(0).value, 2);
        EXPECT_EQ(vector.GetValue(1).value, 1);
        // The slot only listed the original, so replacing its content must not delete that object,
        // which lives on the stack.
        vector.SetValue(0, original);
    }
    EXPECT_EQ(original.CountAlive(), 1);
}

TEST(ValueVector, KeepsCopiesOfTexts) {
    TValueVector<const char*, Core::CCharString> texts(2);
    // The temporary string ends with this statement, so the vector must have copied its text.
    texts.SetValue(1, std::string("gone at once").c_str());
    EXPECT_STREQ(texts.GetValue(0), "");
    EXPECT_STREQ(texts.GetValue(1), "gone at once");
}

}  // namespace
}  // namespace Quarn::CoreUtilities
