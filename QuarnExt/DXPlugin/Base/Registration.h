#pragma once

#include <span>
#include <string>

#include "QuarnExt/DXPlugin/Base/DirectShow.h"

namespace QuarnExt::DXPlugin {

/// What the filter mapper is told about a filter. Everything it points to must outlive it.
struct CFilterSetup {
    const CLSID* classId;
    const wchar_t* name;
    DWORD merit;
    std::span<const REGFILTERPINS> pins;
};

/// Enters the filter in the system's list of filters. COM must be initialised.
HRESULT RegisterFilter(const CFilterSetup& setup);

/// Takes it off that list; succeeds when it is not on it. COM must be initialised.
HRESULT UnregisterFilter(const CFilterSetup& setup);

/// The id as the registry spells it: in braces and upper case.
std::wstring ToRegistryString(REFGUID id);

/// Writes a text value below HKEY_CLASSES_ROOT, creating the key. A null name is the key's default value.
HRESULT WriteClassesValue(const std::wstring& key, const wchar_t* name, const std::wstring& text);

/// Whether this key below HKEY_CLASSES_ROOT can be opened.
bool HasClassesKey(const std::wstring& key);

/// Deletes a key with all that lies below it. A key that does not exist counts as deleted.
HRESULT DeleteRegistryKeyTree(HKEY parent, const std::wstring& key);

}  // namespace QuarnExt::DXPlugin
