#pragma once

#include "Quarn/Containers/NamedAttributes.h"

namespace Quarn::SkinEngine {

/// Receives elements, whether they are read from a file or replayed. Every open is matched by one close, unless the
/// file breaks off. False means that the element failed; those after it are still delivered.
class IParserElementHandler {
public:
    /// The attributes live for the call only, and the handler may change them.
    virtual bool OnElementOpen(const char* name, Containers::INamedAttributes& attributes) = 0;
    virtual bool OnElementClose(const char* name) = 0;
    virtual ~IParserElementHandler() = default;
};

}  // namespace Quarn::SkinEngine
