#pragma once

namespace Quarn::Core {

enum class EMessageKind { Error, Warning, Information };

class IMessageLog {
public:
    /// The log copies the text. It may drop a message whose verbosity is above its own maximum.
    virtual void Log(EMessageKind kind, const char* text, unsigned verbosity = 0) = 0;
    virtual ~IMessageLog() = default;
};

}  // namespace Quarn::Core
