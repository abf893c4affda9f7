#pragma once

namespace PluginsFilters {

/// The About box puts "Copyright" in front.
inline constexpr const char* kRightsNotice = "Tamsel Audio. All rights reserved.";
inline constexpr const char* kWebAddress = "https://tamsel.example";

}  // namespace PluginsFilters
