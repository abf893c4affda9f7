#pragma once

#include <cstdint>
#include <limits>

#include "Quarn/Containers/NamedAttributes.h"

namespace Quarn::SkinEngine {

/// How many bytes substitutions may produce, and how many they did. A substitution that would produce more leaves its
/// text as it was and marks the room exceeded. [one thread]
struct SSubstitutionRoom {
    std::uint64_t left = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t produced = 0;  ///< of each text that changed, all of it
    bool isExceeded = false;
};

/// Replaces every "$name$" that names a variable, in one pass: inserted values are not scanned again, and other
/// dollar signs stay. True when anything was replaced.
bool ExpandSkinVariables(const Containers::IConstNamedAttributes& variables, Core::CCharString& text,
                         SSubstitutionRoom* room = nullptr);

/// `ExpandSkinVariables` on every value, all within one room.
bool ExpandAttributeVariables(const Containers::IConstNamedAttributes& variables,
                              Containers::INamedAttributes& attributes, SSubstitutionRoom* room = nullptr);

}  // namespace Quarn::SkinEngine
