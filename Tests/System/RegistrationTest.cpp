/*
 * Checks what registration writes below HKEY_CLASSES_ROOT and takes away again, how the soft synth
 * entry decides which interfaces a filter offers, and what the DLL exports and when it unloads.
 * The Registration tests start from an installed plug-in and alter the registry around it. The
 * Module tests load or register the built DLL themselves, so that no fixture holds it in memory.
 */
#include "QuarnExt/DXPlugin/Base/Registration.h"

#include <gmock/gmock.h>

#include <utility>
#include <vector>

#include "QuarnExt/DXPlugin/ClassIds.h"
#include "Tests/Support/FakeHost.h"
#include "Tests/Support/InstalledPlugin.h"

namespace {

using namespace Quarn::Testing;
using namespace QuarnExt::DXPlugin;
using TestHost::CreatePlugin;
using testing::UnorderedElementsAre;

const std::wstring kId = L"{7C3E5B92-41D6-4A8F-9B27-E60D54A1C83F}";
const std::wstring kPluginEntry = L"DXPlugins\\" + kId;
const std::wstring kSoftSynthEntry = L"MfxSoftSynths\\" + kId;
// DirectShow lists its filters as instances below this category's class id.
const std::wstring kFilterEntry = L"CLSID\\{083863F1-70DE-11D0-BD40-00A0C911CE86}\\Instance\\" + kId;

// A missing value comes back as "(absent)", which keeps it distinct from one that exists and is
// empty.
std::wstring ReadText(const std::wstring& key, const wchar_t* name) {
    wchar_t text[MAX_PATH] = L"(absent)";
    // RegGetValueW counts in bytes here, not in characters.
    DWORD size = sizeof text;
    RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), name, RRF_RT_REG_SZ, nullptr, text, &size);
    return text;
}

/// The names in a loaded module's export directory, and the number of its entries, named or not.
std::pair<std::vector<std::string>, DWORD> GetExports(HMODULE module) {
    // A loaded module's handle is its base address, and the offsets in its headers are relative to
    // that, so adding them to the base gives usable pointers.
    const auto base = reinterpret_cast<const BYTE*>(module);
    const auto headers =
        reinterpret_cast<const IMAGE_NT_HEADERS*>(base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const auto& entry = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    if (entry.Size == 0) return {};
    const auto directory = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + entry.VirtualAddress);
    const auto names = reinterpret_cast<const DWORD*>(base + directory->AddressOfNames);
    std::vector<std::string> result;
    for (DWORD i = 0; i < directory->NumberOfNames; ++i) {
        result.emplace_back(reinterpret_cast<const char*>(base + names[i]));
    }
    // The function count includes exports that have only a number: four names and one such entry
    // give 5, not 4.
    return {result, directory->NumberOfFunctions};
}

class Registration : public CInstalledPlugin {};

TEST_F(Registration, ListsThePluginForHostsAndRemovesEveryTrace) {
    EXPECT_EQ(ReadText(L"CLSID\\" + kId + L"\\InprocServer32", L"ThreadingModel"), L"Both");
    EXPECT_EQ(ReadText(kFilterEntry, L"FriendlyName"), L"Tamsel Ambrel");
    for (const auto& entry : {kPluginEntry, kSoftSynthEntry}) {
        EXPECT_EQ(ReadText(entry, L"Description"), L"Tamsel Ambrel");
        // Both values must exist and be empty. If either were missing, the joined text would
        // contain "(absent)".
        EXPECT_EQ(ReadText(entry, L"HelpFilePath") + ReadText(entry, L"HelpFileTopic"), L"");
    }
    // The property page is a COM class of its own, but hosts must not find it listed as a plug-in.
    const std::wstring pageId = ToRegistryString(kPageClassId);
    EXPECT_TRUE(HasClassesKey(L"CLSID\\" + pageId));
    EXPECT_FALSE(HasClassesKey(L"DXPlugins\\" + pageId));

    // A key with subkeys cannot be removed by a plain delete, so unregistering has to clear the
    // whole tree, including what a host has added.
    WriteClassesValue(kPluginEntry + L"\\Added\\By a host", nullptr, L"");
    ASSERT_EQ(m_library.Unregister(), S_OK);
    for (const auto& key : {kPluginEntry, kSoftSynthEntry, kFilterEntry, L"CLSID\\" + kId, L"CLSID\\" + pageId}) {
        EXPECT_FALSE(HasClassesKey(key)) << key;
    }
}

TEST_F(Registration, AKeyThatCannotBeWrittenFailsIt) {
    // A lasting key cannot be created below a volatile one.
    DeleteRegistryKeyTree(HKEY_CLASSES_ROOT, L"DXPlugins");
    HKEY blocker = nullptr;
    RegCreateKeyExW(HKEY_CLASSES_ROOT, L"DXPlugins", 0, nullptr, REG_OPTION_VOLATILE, KEY_READ, nullptr, &blocker,
                    nullptr);
    RegCloseKey(blocker);
    EXPECT_TRUE(FAILED(m_library.Register()));
    // The volatile key outlives its closed handle. Left in place, it would make later
    // registrations fail too.
    DeleteRegistryKeyTree(HKEY_CLASSES_ROOT, L"DXPlugins");
}

TEST_F(Registration, TheFilterIsASoftSynthOnlyWhileListedAsOne) {
    const auto listed = CreatePlugin();
    DeleteRegistryKeyTree(HKEY_CLASSES_ROOT, kSoftSynthEntry);
    const auto unlisted = CreatePlugin();
    // The first filter still offers both interfaces although its entry is gone by now, so the
    // choice is made when a filter is created, not when it is queried.
    EXPECT_TRUE(Query<IMfxSoftSynth>(listed.Get()) && Query<IMfxInputPort>(listed.Get()));
    EXPECT_FALSE(Query<IMfxSoftSynth>(unlisted.Get()) || Query<IMfxInputPort>(unlisted.Get()));
}

TEST(Module, ExportsOnlyTheComEntryPointsUnderTheirPlainNames) {
    const std::unique_ptr<HINSTANCE__, decltype(&FreeLibrary)> module(LoadLibraryA(GetBuiltFile("Ambrel.dll").c_str()),
                                                                      &FreeLibrary);
    // Stops here on a failed load, since GetExports would read through the null handle.
    ASSERT_NE(module, nullptr);
    const auto [names, count] = GetExports(module.get());
    EXPECT_THAT(names, UnorderedElementsAre("DllGetClassObject", "DllCanUnloadNow", "DllRegisterServer",
                                            "DllUnregisterServer"));
    EXPECT_EQ(count, names.size()) << "entries exported by number alone";
}

TEST(Module, UnloadsAfterItsLastObjectAndLoadsAgain) {
    const CComScope com;
    ASSERT_EQ(TestHost::CServerLibrary(GetBuiltFile("Ambrel.dll")).Register(), S_OK);
    for (int round = 0; round < 2; ++round) {
        // The filter's own pointer is a temporary that ends with this line, leaving params as the
        // only reference.
        auto params = Query<IMediaParams>(CreatePlugin().Get());
        // A delay of 0 asks COM to unload unused libraries now. The module has to survive this
        // call and be gone after the same call below, once params is released.
        CoFreeUnusedLibrariesEx(0, 0);
        ASSERT_NE(GetModuleHandleA("Ambrel.dll"), nullptr);
        EXPECT_EQ(GetParam(params.Get(), 1), 100) << "the parameters alone keep the filter alive";

        params.Reset();
        CoFreeUnusedLibrariesEx(0, 0);
        EXPECT_EQ(GetModuleHandleA("Ambrel.dll"), nullptr);
    }
    // No fixture cleans up after this test, so it removes its own registration.
    EXPECT_EQ(TestHost::CServerLibrary(GetBuiltFile("Ambrel.dll")).Unregister(), S_OK);
}

}  // namespace
