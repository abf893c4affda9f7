/*
 * Checks the file dialogs and the message box. Settings are read from the OPENFILENAMEA record,
 * which a subclass catches before the system sees it; behaviour is checked on real dialogs that a
 * CModalDriver answers. Show blocks until its dialog closes, so the answers have to be lined up
 * before the call, in the order in which the dialogs appear.
 */
#include <gtest/gtest.h>

#include "Quarn/GUI/Dialogs/FileDialog.h"
#include "Quarn/GUI/Dialogs/MessageBox.h"
#include "Tests/Support/ModalDriver.h"
#include "Tests/Support/TempFolder.h"
#include "Tests/Support/Windows.h"

#include <commdlg.h>

namespace Quarn::GUI::Dialogs {
namespace {

using namespace Testing;
using namespace std::string_literals;

/// Shows the test the record in place of the system's dialog.
class CInspectedDialog : public CFileDialog {
public:
    // Has to be set before Show, because Run calls it without a check and an empty std::function
    // throws.
    std::function<void(const OPENFILENAMEA&)> inspect;

private:
    bool Run(OPENFILENAMEA& record) const override {
        inspect(record);
        // Reports that no file was chosen, which makes Show return null.
        return false;
    }
};

TEST(FileDialog, PassesItsSettingsToTheSystem) {
    CInspectedDialog dialog;
    dialog.SetTitle("Gone");
    dialog.SetTitle(nullptr);
    // Longer than the record's buffer takes: 519 of the 600 characters arrive.
    dialog.SetInitialFile(std::string(600, 'x').c_str());
    dialog.inspect = [](const OPENFILENAMEA& record) {
        EXPECT_EQ(record.lpstrTitle, nullptr);
        EXPECT_EQ(record.lpstrFilter, nullptr);
        EXPECT_EQ(record.lpstrFile, std::string(519, 'x'));
        EXPECT_EQ(record.Flags, DWORD{OFN_HIDEREADONLY | OFN_FILEMUSTEXIST});
    };
    EXPECT_EQ(dialog.Show(nullptr), nullptr);

    dialog.AddFilter("A", "a");
    dialog.AddFilter("B", "b");
    dialog.SetInitialFile("C:/Skins//dark.xml");
    dialog.inspect = [](const OPENFILENAMEA& record) {
        // Names and patterns alternate, each ended by a null, and further nulls end the list. The
        // length and the `s` suffix keep the comparison from stopping at the first null.
        EXPECT_EQ(std::string(record.lpstrFilter, 14), "A\0*.a\0B\0*.b\0\0\0"s);
        EXPECT_EQ(record.nFilterIndex, 1u);
        EXPECT_STREQ(record.lpstrFile, "C:\\Skins\\dark.xml");
    };
    dialog.Show(nullptr);
}

TEST(FileDialog, OpeningGivesAnExistingFileOrNothing) {
    const CTempFolder folder;
    const std::string path = folder.Write("dark.xml", "<SKIN/>");
    CHostWindow window;
    CFileOpenDialog dialog;
    dialog.SetTitle("Choose a skin");

    CModalDriver user;
    user.ChooseFile(path);
    EXPECT_STREQ(dialog.Show(&window.GetWidget()).get(), path.c_str());
    EXPECT_EQ(user.dialogs.at(0).caption, "Choose a skin");

    // A missing file brings up a message box and then the file dialog again, so one Show needs
    // three answers.
    user.ChooseFile(folder.Path("missing.xml"));
    user.AnswerMessageBox();
    user.CancelFileDialog();
    EXPECT_EQ(dialog.Show(&window.GetWidget()), nullptr);
}

TEST(FileDialog, SavingTakesANewNameButAsksBeforeOverwriting) {
    const CTempFolder folder;
    CFileSaveDialog dialog;
    dialog.SetDefaultExtension("preset");

    CModalDriver user;
    user.ChooseFile(folder.Path("new"));
    EXPECT_STREQ(dialog.Show(nullptr).get(), folder.Path("new.preset").c_str());

    user.ChooseFile(folder.Write("old.preset", "precious"));
    // "No" leads back to the file dialog, which must then be cancelled for Show to return.
    user.AnswerMessageBox(IDNO);
    user.CancelFileDialog();
    EXPECT_EQ(dialog.Show(nullptr), nullptr);
}

TEST(MessageBox, ShowsItsTextUntilItIsAnswered) {
    CModalDriver user;
    user.AnswerMessageBox();
    ShowMessageBox(nullptr, "Could not load the preset.", "Error", EMessageBoxIcon::Error);
    EXPECT_EQ(user.dialogs.at(0).caption, "Error");
    EXPECT_EQ(user.dialogs.at(0).text, "Could not load the preset.");
}

}  // namespace
}  // namespace Quarn::GUI::Dialogs
