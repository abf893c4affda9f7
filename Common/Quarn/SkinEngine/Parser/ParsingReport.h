#pragma once

#include <optional>

#include "Quarn/CoreUtilities/MemMessageLog.h"

namespace Quarn::SkinEngine {

struct SSkinParsingReport {
    Core::EMessageKind kind;  ///< the most severe one listed
    Core::CCharString caption;
    Core::CCharString text;
};

/// Lists the log's errors, and its warnings and information as far as they are asked for. A parse with neither errors
/// nor listed warnings is first noted in the log as successful. Nothing when there is nothing to show.
std::optional<SSkinParsingReport> BuildSkinParsingReport(CoreUtilities::CMemMessageLog& log, bool showWarnings,
                                                         bool showInformation);

/// Shows the report in a modal message box. The owner is a native window handle, or null. [GUI thread]
void ShowSkinParsingReport(void* ownerWindow, const SSkinParsingReport& report);

}  // namespace Quarn::SkinEngine
