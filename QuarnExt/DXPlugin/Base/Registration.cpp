/*
 * Enters a filter in the system's filter list or takes it off through the filter mapper, and
 * offers helpers for the registry keys around it. Both removals pass their result through
 * ForgiveAbsence, so repeating one succeeds.
 */
#include "QuarnExt/DXPlugin/Base/Registration.h"

#include <iterator>

namespace QuarnExt::DXPlugin {

namespace {

// Compares HRESULTs, so a Win32 status has to be converted first. Other errors, such as denied
// access, pass through unchanged.
HRESULT ForgiveAbsence(HRESULT result) { return result == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) ? S_OK : result; }

}  // namespace

HRESULT RegisterFilter(const CFilterSetup& setup) {
    TComPtr<IFilterMapper2> mapper;
    if (const HRESULT result = CreateInstance(CLSID_FilterMapper2, mapper); FAILED(result)) return result;

    REGFILTER2 record{};
    // The version tells the mapper which member of the record's union to read; 1 stands for the
    // REGFILTERPINS array set below.
    record.dwVersion = 1;
    record.dwMerit = setup.merit;
    record.cPins = static_cast<ULONG>(setup.pins.size());
    record.rgPins = setup.pins.data();
    return mapper->RegisterFilter(*setup.classId, setup.name, nullptr, &CLSID_LegacyAmFilterCategory, nullptr, &record);
}

HRESULT UnregisterFilter(const CFilterSetup& setup) {
    TComPtr<IFilterMapper2> mapper;
    if (const HRESULT result = CreateInstance(CLSID_FilterMapper2, mapper); FAILED(result)) return result;
    return ForgiveAbsence(mapper->UnregisterFilter(&CLSID_LegacyAmFilterCategory, nullptr, *setup.classId));
}

std::wstring ToRegistryString(REFGUID id) {
    // The size of the literal includes its null: 38 characters and one more make the 39 that
    // StringFromGUID2 needs.
    wchar_t text[std::size(L"{00000000-0000-0000-0000-000000000000}")];
    StringFromGUID2(id, text, std::size(text));
    return text;
}

HRESULT WriteClassesValue(const std::wstring& key, const wchar_t* name, const std::wstring& text) {
    // The registry wants bytes, terminator included: "abc" gives (3 + 1) * 2 = 8.
    const auto size = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
    const LSTATUS status = RegSetKeyValueW(HKEY_CLASSES_ROOT, key.c_str(), name, REG_SZ, text.c_str(), size);
    return HRESULT_FROM_WIN32(status);
}

bool HasClassesKey(const std::wstring& key) {
    HKEY handle;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return false;
    RegCloseKey(handle);
    return true;
}

HRESULT DeleteRegistryKeyTree(HKEY parent, const std::wstring& key) {
    const LSTATUS status = RegDeleteTreeW(parent, key.c_str());
    return ForgiveAbsence(HRESULT_FROM_WIN32(status));
}

}  // namespace QuarnExt::DXPlugin
