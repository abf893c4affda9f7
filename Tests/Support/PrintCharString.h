#pragma once

#include <ostream>

#include "Quarn/Core/CharString.h"

namespace Quarn::Core {

/// Makes failed expectations show a string as text.
inline void PrintTo(const CCharString& text, std::ostream* stream) { *stream << '"' << text.View() << '"'; }

}  // namespace Quarn::Core
