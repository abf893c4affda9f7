#pragma once

#include "Quarn/SkinEngine/Parser/LoadBudget.h"
#include "Quarn/SkinEngine/Parser/ParseLog.h"
#include "Quarn/SkinEngine/Parser/ParserElementHandler.h"

namespace Quarn::SkinEngine {

/// Where the reader is while it delivers an element.
struct SReadPosition {
    Core::CCharString elementName;  ///< of the element opened last
    int line = 0;
};

/// Delivers the elements of one XML file as 8-bit text. The document cannot make it read any other file, nor spend more
/// than is left of `budget`, which the handler spends too: a document that would is refused with a logged error, and
/// once the handler has spent it, reading stops after the element without another word.
/// False when the reader logged an error, in which `displayName` stands for the file, or stopped; elements may then
/// remain open. [any thread; the handler may call it again]
bool ReadSkinFile(const char* path, const char* displayName, IParserElementHandler& handler, SReadPosition& position,
                  CParseLog log, CLoadBudget& budget);

}  // namespace Quarn::SkinEngine
