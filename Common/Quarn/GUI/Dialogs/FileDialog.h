#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Quarn/Core/CharString.h"

struct tagOFNA;

namespace Quarn::GUI {
class IWidget;
}

namespace Quarn::GUI::Dialogs {

/// The settings of one of the system's dialogs for choosing a file. [GUI thread]
class CFileDialog {
public:
    virtual ~CFileDialog() = default;

    /// Null brings the system's own title back.
    void SetTitle(const char* title);
    /// Without the dot. It is appended to a name typed without an extension.
    void SetDefaultExtension(const char* extension) { m_defaultExtension = extension; }
    /// Offers the files with that extension, given without the dot, under the description.
    void AddFilter(const char* description, const char* extension);
    /// Null for none.
    void SetInitialFile(const char* path);

    /// Dispatches messages until the dialog is closed, and returns the full path that was chosen; null when it was
    /// cancelled or failed. The owner may be null.
    std::unique_ptr<char[]> Show(const IWidget* owner) const;

    int selectedFilter = 0;
    Core::CCharString initialFolder;
    bool addToRecent = true;
    bool showReadOnlyBox = false;
    /// Applies to opening only.
    bool fileMustExist = true;

protected:
    /// Runs the system's dialog on the filled record; true when a file was chosen.
    virtual bool Run(tagOFNA& record) const = 0;

private:
    Core::CCharString m_initialFile;
    std::optional<Core::CCharString> m_title;
    Core::CCharString m_defaultExtension;
    std::string m_filters;  // descriptions and patterns in turn, each with its terminator
};

class CFileOpenDialog : public CFileDialog {
protected:
    bool Run(tagOFNA& record) const override;
};

/// Accepts new names, and asks before it accepts that of an existing file.
class CFileSaveDialog : public CFileDialog {
protected:
    bool Run(tagOFNA& record) const override;
};

}  // namespace Quarn::GUI::Dialogs
