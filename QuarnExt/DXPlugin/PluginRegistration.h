#pragma once

#include <span>
#include <string>
#include <string_view>

#include "QuarnExt/DXPlugin/Base/ComServer.h"

namespace QuarnExt::DXPlugin {

/// The product's name as hosts list it, with the maker's name no longer in the possessive.
std::wstring BuildPluginDisplayName(std::string_view productName);
/// Lives as long as the module.
const wchar_t* GetPluginDisplayName();

const CFilterSetup& GetFilterSetup();

/// Registers the classes with COM and DirectShow, and enters the filters among them in the hosts' lists of plug-ins and
/// of soft synths. Stops at the first failure.
HRESULT RegisterPlugin(std::span<const CFactoryTemplate> templates);
/// Also removes what hosts have added to those entries. Succeeds when there is nothing to undo.
HRESULT UnregisterPlugin(std::span<const CFactoryTemplate> templates);

/// Whether the filter is on the hosts' list of soft synths. Users take it off to have it treated as a plain effect.
bool IsRegisteredAsSoftSynth();

}  // namespace QuarnExt::DXPlugin
