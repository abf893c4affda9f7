#include "Quarn/Audio/Plugin/Editor/SkinFileDialog.h"

#include "Quarn/Core/FilePath.h"
#include "Quarn/GUI/Dialogs/FileDialog.h"
#include "Quarn/System/Shell.h"

namespace Quarn::Audio::Plugin {

std::unique_ptr<char[]> AskForSkinFile(const GUI::IWidget& owner, const char* title, Core::CCharString presentFile) {
    GUI::Dialogs::CFileOpenDialog dialog;
    dialog.SetTitle(title);
    dialog.AddFilter("Skin Files (*.xml)", "xml");
    if (System::FileExists(presentFile.GetString())) {
        // The system refuses to open the dialog on a path with slashes.
        Core::NormalizePathSeparators(presentFile);
        dialog.SetInitialFile(presentFile.GetString());
    }
    return dialog.Show(&owner);
}

}  // namespace Quarn::Audio::Plugin
