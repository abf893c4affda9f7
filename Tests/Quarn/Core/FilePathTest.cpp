/*
 * Describes path handling with the backslash as separator. The queries split a path without
 * changing it, while the other functions edit a text in place, and the two conversions between
 * relative and absolute paths also return whether they applied.
 */
#include "Quarn/Core/FilePath.h"

#include <gtest/gtest.h>

#include "Tests/Support/PrintCharString.h"

namespace Quarn::Core {
namespace {

TEST(FilePath, IsAbsoluteWithAPrefixAndSomethingAfterIt) {
    for (const char* path : {R"(C:\a)", R"(\\s)"}) EXPECT_TRUE(IsAbsolutePath(path)) << path;
    for (const char* path : {R"(C:\)", R"(\\)", "C:/a", R"(\abc)", ""}) EXPECT_FALSE(IsAbsolutePath(path)) << path;
}

TEST(FilePath, SplitsAtTheLastBackslashAndTheLastDot) {
    const struct {
        const char *path, *folder, *name, *title, *extension;
    } cases[] = {{R"(C:\x\name.tar.gz)", R"(C:\x\)", "name.tar.gz", "name.tar", ".gz"},
                 {R"(a.b\c)", R"(a.b\)", "c", "c", R"(.b\c)"},
                 {R"(a\)", R"(a\)", "", "", ""},
                 {"a/b", "", "a/b", "a/b", ""},
                 {".hidden", "", ".hidden", "", ".hidden"}};
    // The extension is taken from the last dot of the whole path, even if that dot is in a folder:
    // a.b\c gives .b\c. The title is cut from the file name alone and stays c. A forward slash
    // does not split here.
    for (const auto& [path, folder, name, title, extension] : cases) {
        EXPECT_EQ(GetFolderPart(path), folder);
        EXPECT_EQ(GetFileNamePart(path), name);
        EXPECT_EQ(GetFileTitle(path), title);
        EXPECT_EQ(GetExtensionPart(path), extension);
    }
}

TEST(FilePath, GrowsByComponentsAndBeforeTheExtension) {
    CCharString path;
    AppendPathComponent(path, "skins");
    // A null component changes nothing, and neither does the insertion below, since \"skins\" has
    // no extension to insert before.
    AppendPathComponent(path, nullptr);
    InsertBeforeExtension(path, "!");
    AppendPathComponent(path, "knob.png");
    InsertBeforeExtension(path, "01");
    EXPECT_EQ(path, R"(skins\knob01.png)");
}

TEST(FilePath, NormalisesSeparatorsButKeepsANetworkPrefix) {
    const std::pair<const char*, const char*> cases[] = {
        {"C:/a//b/", R"(C:\a\b\)"}, {R"(\\\s\\a)", R"(\\s\a)"}, {R"(\a\b)", R"(\a\b)"}, {R"(a\\b)", R"(a\b)"}};
    // Runs of separators shrink to one backslash, except at the very start, where two or more
    // become the two of a network prefix.
    for (const auto& [original, normal] : cases) {
        CCharString path = original;
        NormalizePathSeparators(path);
        EXPECT_EQ(path, normal);
    }
}

TEST(FilePath, BecomesRelativeOnlyUnderTheFolder) {
    CCharString path = R"(C:\Data/Sub\x.xml)";
    // C:\Dat is a prefix of the text but not a folder above the file. The path is still normalised
    // although the call returns false.
    EXPECT_FALSE(MakeRelativePath(path, R"(C:\Dat)"));
    EXPECT_EQ(path, R"(C:\Data\Sub\x.xml)");
    // The folder matches regardless of case, slash direction and closing separator.
    EXPECT_TRUE(MakeRelativePath(path, "c:/data/"));
    EXPECT_EQ(path, R"(Sub\x.xml)");
}

TEST(FilePath, BecomesAbsoluteOnce) {
    CCharString path = "Sub/x.xml";
    // Only the folder is normalised when joined; the slash inside the relative part stays. The
    // second call finds an absolute path and leaves it.
    EXPECT_TRUE(MakeAbsolutePath(path, "C:/Data"));
    EXPECT_FALSE(MakeAbsolutePath(path, R"(D:\)"));
    EXPECT_EQ(path, R"(C:\Data\Sub/x.xml)");
}

}  // namespace
}  // namespace Quarn::Core
