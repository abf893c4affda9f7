#pragma once

namespace PluginsFilters {

inline constexpr const char* kRightsNotice = "Copyright Tamsel Audio. All rights reserved.";
inline constexpr const char* kWebAddress = "https://tamsel.example";

}  // namespace PluginsFilters
