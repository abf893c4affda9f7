#pragma once

#include "Quarn/Containers/NamedAttributes.h"

namespace Quarn::SkinEngine {

/// Replaces every "$name$" that names a variable, in one pass: inserted values are not scanned again, and other
/// dollar signs stay. True when anything was replaced.
bool ExpandSkinVariables(const Containers::IConstNamedAttributes& variables, Core::CCharString& text);

/// `ExpandSkinVariables` on every value.
bool ExpandAttributeVariables(const Containers::IConstNamedAttributes& variables,
                              Containers::INamedAttributes& attributes);

}  // namespace Quarn::SkinEngine
