/*
 * Checks folder creation and file lookup against the real file system and the running test
 * program.
 */
#include "Quarn/System/Shell.h"

#include <gtest/gtest.h>

#include "Quarn/System/ModuleFileName.h"
#include "Tests/Support/TempFolder.h"

namespace Quarn::System {
namespace {

TEST(Shell, CreatesAFolderWithItsParents) {
    const Testing::CTempFolder temp;
    const std::string folder = temp.Path("a/b/c");
    EXPECT_FALSE(FileExists(folder.c_str()));
    EXPECT_TRUE(CreateDirectoryPath(folder.c_str()));
    EXPECT_TRUE(FileExists(folder.c_str()));
    // A folder that already exists counts as success, whereas a relative path is refused.
    EXPECT_TRUE(CreateDirectoryPath(folder.c_str()));
    EXPECT_FALSE(CreateDirectoryPath("relative"));
}

TEST(Shell, FindsTheApplicationDataFolder) {
    Core::CCharString folder;
    EXPECT_EQ(GetApplicationDataFolder(folder), 0);
    EXPECT_TRUE(FileExists(folder.GetString()));
}

TEST(ModuleFileName, FindsTheFileThatHoldsTheFramework) {
    const CModuleFileName module = GetThisModuleFileName();
    // Null stands for the program's own executable, which here also holds the framework's code, so
    // both give one module.
    EXPECT_EQ(module.GetModule(), CModuleFileName(nullptr).GetModule());
    EXPECT_STREQ(module.GetFileName(), "foundation_tests.exe");
    EXPECT_TRUE(FileExists(module.GetPath()));
}

}  // namespace
}  // namespace Quarn::System
