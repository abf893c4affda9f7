/*
 * Turns the log of a parse into the text of one message box and shows it. Building first settles a
 * single kind for the whole report, which fixes its caption and heading, and then appends the
 * entries that the flags let through. Showing needs only the finished report and looks the icon up
 * again by that kind.
 */
#include "Quarn/SkinEngine/Parser/ParsingReport.h"

#include "Quarn/System/Win32.h"

namespace Quarn::SkinEngine {

using Core::EMessageKind;

namespace {

struct SStyle {
    const char* caption;
    const char* heading;
    const char* prefix;
    UINT icon;
};

const SStyle& GetStyle(EMessageKind kind) {
    // Indexed by the numeric value of the kind, so the rows must stay in the order of the
    // enumerators.
    static constexpr SStyle kStyles[] = {
        {"Skin Parsing Error", "There were errors while parsing the skin:", "error: ", MB_ICONERROR},
        {"Skin Parsing Warning", "There were warnings while parsing the skin:", "warning: ", MB_ICONWARNING},
        {"Skin Parsing Info", "Information logged during skin parsing:", "info: ", MB_ICONINFORMATION},
    };
    return kStyles[static_cast<int>(kind)];
}

}  // namespace

std::optional<SSkinParsingReport> BuildSkinParsingReport(CoreUtilities::CMemMessageLog& log, bool showWarnings,
                                                         bool showInformation) {
    EMessageKind kind = EMessageKind::Information;
    if (log.CountFrom(EMessageKind::Error) > 0) {
        kind = EMessageKind::Error;
    } else if (showWarnings && log.CountFrom(EMessageKind::Warning) > 0) {
        kind = EMessageKind::Warning;
    } else {
        // Also reached when the log holds warnings that were not asked for.
        log.Log(EMessageKind::Information, "Skin parsing successful");
        if (!showInformation) return std::nullopt;
    }

    SSkinParsingReport report{kind, GetStyle(kind).caption, GetStyle(kind).heading};
    for (const auto& entry : log.GetEntries()) {
        if (entry.kind == EMessageKind::Warning && !showWarnings) continue;
        if (entry.kind == EMessageKind::Information && !showInformation) continue;
        report.text += "\n- ";
        // The prefix follows the entry's kind, not the report's: an error report can list
        // "warning: " lines.
        if (kind != EMessageKind::Information) report.text += GetStyle(entry.kind).prefix;
        report.text += entry.text;
    }
    return report;
}

void ShowSkinParsingReport(void* ownerWindow, const SSkinParsingReport& report) {
    MessageBoxA(static_cast<HWND>(ownerWindow), report.text.GetString(), report.caption.GetString(),
                MB_OK | GetStyle(report.kind).icon);
}

}  // namespace Quarn::SkinEngine
