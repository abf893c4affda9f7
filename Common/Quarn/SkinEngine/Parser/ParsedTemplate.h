#pragma once

#include <memory>

#include "Quarn/SkinEngine/Parser/ParserElementHandler.h"

namespace Quarn::SkinEngine {

/// A replay that waits at its inner content, with the elements around it still open. It borrows its template and its
/// handler.
class IParsedTemplateInstance {
public:
    /// Replays the rest; true when it has finished.
    virtual bool Continue() = 0;
    virtual ~IParsedTemplateInstance() = default;
};

/// Recorded elements that can be replayed any number of times.
class IParsedTemplate {
public:
    /// Replays into the handler, substituting the attributes as variables. Null when the replay has finished, as it
    /// always has for content without an inner-content element.
    virtual std::unique_ptr<IParsedTemplateInstance> Instantiate(const Containers::IConstNamedAttributes& attributes,
                                                                 IParserElementHandler& handler) = 0;
    /// How many calls of `Instantiate` are running.
    virtual int GetActiveCount() const = 0;
    virtual ~IParsedTemplate() = default;
};

class IParsedTemplatesMap {
public:
    /// Both give null for an unknown id.
    virtual IParsedTemplate* Find(const char* id) = 0;
    virtual std::unique_ptr<IParsedTemplate> Take(const char* id) = 0;
    virtual ~IParsedTemplatesMap() = default;
};

}  // namespace Quarn::SkinEngine
