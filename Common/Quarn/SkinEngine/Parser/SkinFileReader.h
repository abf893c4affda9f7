#pragma once

#include <string>
#include <vector>

#include "Quarn/Containers/NamedAttributes.h"
#include "Quarn/SkinEngine/Parser/LoadBudget.h"
#include "Quarn/SkinEngine/Parser/ParseLog.h"
#include "Quarn/SkinEngine/Parser/ParserElementHandler.h"

namespace Quarn::SkinEngine {

/// Where the reader is while it delivers an element.
struct SReadPosition {
    Core::CCharString elementName;  ///< of the element opened last
    int line = 0;
};

/// An element of a file as the reader delivered it, before any handler changed its attributes: an opening with its
/// attributes, or a closing, at the line where the reader was. Its texts are kept in one block, each ended by a null:
/// the name, then the name and the value of each attribute, in their order.
struct SReadElement {
    std::string texts;
    int line = 0;
    bool isOpening = true;

    SReadElement(const char* name, const Containers::IConstNamedAttributes* attributes, int line);
    const char* GetName() const { return texts.c_str(); }
    /// The attributes, in a list of their own for a handler to change.
    Containers::CNamedAttributes GetAttributes() const;
};

/// What reading a file delivered, in order: what reading it again would deliver, unless the reader told something
/// about it, a warning or an error, which it would tell again.
struct SReadFile {
    std::vector<SReadElement> elements;
    bool isSilent = true;  ///< the reader logged nothing about it
};

/// Delivers the elements of one XML file as 8-bit text. The document cannot make it read any other file, nor spend more
/// than is left of `budget`, which the handler spends too: a document that would is refused with a logged error, and
/// once the handler has spent it, reading stops after the element without another word.
/// False when the reader logged an error, in which `displayName` stands for the file, or stopped; elements may then
/// remain open. When `read` is given, what the reader delivers is kept in it too. [any thread; the handler may call it
/// again]
bool ReadSkinFile(const char* path, const char* displayName, IParserElementHandler& handler, SReadPosition& position,
                  CParseLog log, CLoadBudget& budget, SReadFile* read = nullptr);

}  // namespace Quarn::SkinEngine
