#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "Quarn/System/ModuleFileName.h"
#include "Tools/TestHost/Plugin.h"

namespace Quarn::Testing {

/// The path of something that the build puts beside the test program.
inline std::string GetBuiltFile(const char* name) {
    return std::filesystem::path(System::GetThisModuleFileName().GetPath()).replace_filename(name).string();
}

/// A fixture with the built DLL registered, for tests that know it only through COM. They must release all they create.
class CInstalledPlugin : public testing::Test {
protected:
    explicit CInstalledPlugin(const std::string& dll = GetBuiltFile("Ambrel.dll")) : m_library(dll) {
        TestHost::Check(m_library.Register(), "register the plug-in");
    }
    ~CInstalledPlugin() override {
        EXPECT_EQ(m_library.CanUnloadNow(), S_OK) << "a reference leaked";
        EXPECT_EQ(m_library.Unregister(), S_OK);
    }

    const QuarnExt::DXPlugin::CComScope m_com;
    const TestHost::CServerLibrary m_library;
};

}  // namespace Quarn::Testing
