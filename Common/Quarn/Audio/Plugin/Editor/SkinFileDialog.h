#pragma once

#include <memory>

#include "Quarn/Core/CharString.h"

namespace Quarn::GUI {
class IWidget;
}

namespace Quarn::Audio::Plugin {

/// Has the user choose a skin, starting at `presentFile` if that exists. Null when cancelled. A null title gives the
/// system's own. [GUI thread]
std::unique_ptr<char[]> AskForSkinFile(const GUI::IWidget& owner, const char* title, Core::CCharString presentFile);

}  // namespace Quarn::Audio::Plugin
