/*
 * Fills the system's file dialog record from the stored settings and runs it. `Show` does the
 * shared work and leaves the call itself to `Run`, where opening and saving differ; the chosen
 * path comes back in the buffer that carried the initial file in.
 */
#include "Quarn/GUI/Dialogs/FileDialog.h"

#include "Quarn/Core/FilePath.h"
#include "Quarn/GUI/Native/Module.h"
#include "Quarn/GUI/WidgetInterfaces.h"
#include "Quarn/System/Win32.h"

#include <commdlg.h>

namespace Quarn::GUI::Dialogs {

namespace {

constexpr DWORD kPathCapacity = 2 * MAX_PATH;

const char* NullIfEmpty(const Core::CCharString& text) { return text.IsEmpty() ? nullptr : text.GetString(); }

}  // namespace

void CFileDialog::SetTitle(const char* title) {
    m_title = title ? std::optional<Core::CCharString>(title) : std::nullopt;
}

void CFileDialog::AddFilter(const char* description, const char* extension) {
    // "Text" with "txt" adds "Text", a null, "*.txt" and a null. The length is explicit because a
    // null inside a string literal would end it.
    m_filters.append(description).append(1, '\0').append("*.").append(extension).append(1, '\0');
}

void CFileDialog::SetInitialFile(const char* path) {
    m_initialFile = path;
    Core::NormalizePathSeparators(m_initialFile);
}

std::unique_ptr<char[]> CFileDialog::Show(const IWidget* owner) const {
    char path[kPathCapacity] = {};
    char fileTitle[kPathCapacity] = {};
    // At most 519 of the 520 characters are filled, so the zeroed buffer keeps its terminator; a
    // longer path is cut.
    m_initialFile.View().copy(path, kPathCapacity - 1);
    // A named local, since the record only points to the text and needs it until `Run` returns.
    const std::string filters = m_filters + '\0';  // an empty pair closes the list

    OPENFILENAMEA record{};
    record.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    record.hwndOwner = owner ? owner->GetHandle() : nullptr;
    record.lpstrFile = path;
    record.nMaxFile = kPathCapacity;
    record.lpstrFileTitle = fileTitle;
    record.nMaxFileTitle = kPathCapacity;
    record.lpstrFilter = m_filters.empty() ? nullptr : filters.c_str();
    // The system counts filters from 1, so a selected filter of 0 becomes 1, the first one added.
    record.nFilterIndex = selectedFilter + 1;
    record.lpstrDefExt = NullIfEmpty(m_defaultExtension);
    record.lpstrInitialDir = NullIfEmpty(initialFolder);
    record.lpstrTitle = m_title ? m_title->GetString() : nullptr;
    record.Flags = (showReadOnlyBox ? 0 : OFN_HIDEREADONLY) | (addToRecent ? 0 : OFN_DONTADDTORECENT) |
                   (fileMustExist ? OFN_FILEMUSTEXIST : 0);

    const CScopedActivationContext context;
    return Run(record) ? Core::CCharString(path).Duplicate() : nullptr;
}

bool CFileOpenDialog::Run(OPENFILENAMEA& record) const { return GetOpenFileNameA(&record); }

bool CFileSaveDialog::Run(OPENFILENAMEA& record) const {
    // Requiring an existing file would refuse new names, so that flag is dropped whatever
    // `fileMustExist` says.
    record.Flags = (record.Flags & ~OFN_FILEMUSTEXIST) | OFN_OVERWRITEPROMPT;
    return GetSaveFileNameA(&record);
}

}  // namespace Quarn::GUI::Dialogs
