#pragma once

#include "Quarn/Core/CharString.h"
#include "Quarn/Core/MessageLog.h"

namespace Quarn::SkinEngine {

/// Writes to a borrowed log, or nowhere when that is null.
class CParseLog {
public:
    CParseLog(Core::IMessageLog* log = nullptr) : m_log(log) {}

    /// Always false, so that a failing handler can return it.
    bool Error(const Core::CCharString& text) const {
        Log(Core::EMessageKind::Error, text);
        return false;
    }
    void Warning(const Core::CCharString& text) const { Log(Core::EMessageKind::Warning, text); }
    void Information(const Core::CCharString& text) const { Log(Core::EMessageKind::Information, text); }

private:
    void Log(Core::EMessageKind kind, const Core::CCharString& text) const {
        if (m_log) m_log->Log(kind, text.GetString());
    }

    Core::IMessageLog* m_log;
};

}  // namespace Quarn::SkinEngine
