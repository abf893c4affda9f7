#pragma once

#include <cstdint>
#include <limits>

#include "Quarn/Containers/NamedAttributes.h"

namespace Quarn::SkinEngine {

/// Receives elements, whether they are read from a file or replayed. Every open is matched by one close, unless the
/// file breaks off or its load has spent its budget. False means that the element failed; those after it are still
/// delivered.
class IParserElementHandler {
public:
    /// The attributes live for the call only, and the handler may change them.
    virtual bool OnElementOpen(const char* name, Containers::INamedAttributes& attributes) = 0;
    virtual bool OnElementClose(const char* name) = 0;
    virtual ~IParserElementHandler() = default;

    /// How many bytes a replay's substitutions may produce for the attributes of one element.
    virtual std::uint64_t GetSubstitutionRoom() const { return std::numeric_limits<std::uint64_t>::max(); }
    /// Told when they would produce more: the replay then stops, closing only the elements that it opened.
    virtual void OnSubstitutionOverflow() {}
};

}  // namespace Quarn::SkinEngine
