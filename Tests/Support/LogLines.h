#pragma once

#include <string>
#include <vector>

#include "Quarn/CoreUtilities/MemMessageLog.h"

namespace Quarn::Testing {

/// The log's messages down to the given severity, each behind "error: ", "warning: " or "info: ".
inline std::vector<std::string> LogLines(const CoreUtilities::CMemMessageLog& log,
                                         Core::EMessageKind mildest = Core::EMessageKind::Information) {
    static const std::string kPrefixes[] = {"error: ", "warning: ", "info: "};
    std::vector<std::string> lines;
    for (const auto& entry : log.GetEntries()) {
        if (entry.kind <= mildest) lines.push_back(kPrefixes[static_cast<int>(entry.kind)] + entry.text.GetString());
    }
    return lines;
}

}  // namespace Quarn::Testing
