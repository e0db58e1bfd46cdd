/*
 * Tests the dialog that asks for a folder, a file name and an array name. Each test queues an
 * action that types and clicks while the dialog is open, then calls Run() and checks its result,
 * the settings and the recorded prompts. The settings object is shared with the dialog: typing
 * writes into it at once, and a new opening reads it again. An action must therefore be queued
 * before the Run() it belongs to, and settings are preset before that call.
 */
#include "ui/generate_c_dialog.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "support/headless_platform.h"

namespace tilvane::ui {
namespace {

using testing::HeadlessPlatform;

class GenerateCDialogTest : public ::testing::Test {
  protected:
    QLineEdit* Edit(int id) { return dialog.Controls().Edit(id); }
    bool OkEnabled() { return dialog.Controls().Button(kIdOk)->isEnabled(); }
    // Queues one run of the dialog doing action.
    void Script(std::function<void()> action) {
        // The action is copied into the queue because it runs later, inside Run(). Test lambdas
        // that capture by reference rely on Run() being called in the same test body.
        platform.dialogs.actions.push_back([action](QDialog&) { action(); });
    }
    void Type(int id, const char* text) {
        // Keys are inserted at the cursor and add to what the field holds, so tests clear a filled
        // field before typing a new name.
        Edit(id)->setFocus();
        QTest::keyClicks(Edit(id), text);
    }

    // The platform must exist before the dialog, and the settings must outlive it, since the
    // dialog keeps writing to them; the order of these members ensures both.
    HeadlessPlatform platform;
    CSourceSettings settings;
    GenerateCDialog dialog{settings};
};

TEST_F(GenerateCDialogTest, IsTheDialogOfItsTable) {
    EXPECT_EQ(dialog.windowTitle(), "Generate C Code");
    EXPECT_TRUE(Edit(GenerateCDialog::kDirectoryEdit)->isReadOnly());
    EXPECT_EQ(dialog.Controls().Button(GenerateCDialog::kSelectButton)->text(), "Select");
    EXPECT_TRUE(dialog.Controls().Button(kIdOk)->isDefault());
    // The expected size is converted with the dialog's own units, so it does not depend on the
    // font in use.
    EXPECT_EQ(dialog.size(), QSize(dialog.Controls().Units().ToPixelsX(252),
                                   dialog.Controls().Units().ToPixelsY(90)));
}

TEST_F(GenerateCDialogTest, OkIsEnabledOnlyOnceAllThreeTextsAreThere) {
    Script([&] {
        EXPECT_FALSE(OkEnabled());
        Type(GenerateCDialog::kFileNameEdit, "ships");
        EXPECT_EQ(settings.fileName, "ships");  // the field follows the typing
        Type(GenerateCDialog::kArrayNameEdit, "ship");
        EXPECT_EQ(settings.arrayName, "ship");
        EXPECT_FALSE(OkEnabled());  // no folder yet
        // The folder answer must be waiting before Select is clicked. It has no trailing slash;
        // the dialog adds one, which gives the "/tmp/out/" checked after the run.
        platform.prompts.folderAnswers.push_back("/tmp/out");
        dialog.Controls().Button(GenerateCDialog::kSelectButton)->click();
        EXPECT_TRUE(OkEnabled());
        Edit(GenerateCDialog::kArrayNameEdit)->selectAll();
        // With the whole text selected, one Backspace empties the field, so OK must be disabled
        // again after having been enabled.
        QTest::keyClick(Edit(GenerateCDialog::kArrayNameEdit), Qt::Key_Backspace);
        EXPECT_EQ(settings.arrayName, "");
        EXPECT_FALSE(OkEnabled());
        QTest::keyClicks(Edit(GenerateCDialog::kArrayNameEdit), "hull");
        dialog.Controls().Button(kIdOk)->click();
    });
    EXPECT_EQ(dialog.Run(), DialogResult::Ok);
    EXPECT_EQ(settings, (CSourceSettings{"/tmp/out/", "ships", "hull"}));
    ASSERT_EQ(platform.prompts.asked.size(), 1u);
    EXPECT_EQ(platform.prompts.asked[0].kind, testing::ScriptedPrompts::Kind::Folder);
    EXPECT_EQ(platform.prompts.asked[0].title, "Choose a folder to save source");
    // Empty because no folder was set when Select was clicked; the prompt starts from the folder
    // held at that moment.
    EXPECT_EQ(platform.prompts.asked[0].initialFolder, "");
    EXPECT_EQ(platform.prompts.asked[0].owner, &dialog);
}

TEST_F(GenerateCDialogTest, NamesTakeAtMostSixteenCharacters) {
    Script([&] {
        // Seventeen letters, so the final q is dropped; the array name below has nineteen
        // characters and loses XYZ.
        Type(GenerateCDialog::kFileNameEdit, "abcdefghijklmnopq");
        Type(GenerateCDialog::kArrayNameEdit, "0123456789abcdefXYZ");
    });
    dialog.Run();
    EXPECT_EQ(settings.fileName, "abcdefghijklmnop");
    EXPECT_EQ(settings.arrayName, "0123456789abcdef");
}

TEST_F(GenerateCDialogTest, SelectAppendsTheSeparatorOnlyWhenMissing) {
    settings.directory = "/home/user/gba/";
    Script([&] {
        // The root already ends in a separator and must stay "/" rather than become "//", while
        // "/srv/src" below gets one added.
        platform.prompts.folderAnswers.push_back("/");
        dialog.ChooseFolder();
        EXPECT_EQ(settings.directory, "/");
        EXPECT_EQ(Edit(GenerateCDialog::kDirectoryEdit)->text(), "/");
        platform.prompts.folderAnswers.push_back("/srv/src");
        dialog.ChooseFolder();
        EXPECT_EQ(settings.directory, "/srv/src/");
        platform.prompts.folderAnswers.push_back(std::nullopt);  // cancelled: nothing changes
        dialog.ChooseFolder();
        EXPECT_EQ(settings.directory, "/srv/src/");
    });
    dialog.Run();
    ASSERT_EQ(platform.prompts.asked.size(), 3u);
    // Each prompt starts in the folder that the one before it left in the settings, so the three
    // values also prove the order of the updates.
    EXPECT_EQ(platform.prompts.asked[0].initialFolder, "/home/user/gba/");
    EXPECT_EQ(platform.prompts.asked[1].initialFolder, "/");
    EXPECT_EQ(platform.prompts.asked[2].initialFolder, "/srv/src/");
}

TEST_F(GenerateCDialogTest, CancelKeepsWhatWasTypedForTheNextOpening) {
    settings = {"/tmp/", "ships", "ship"};
    Script([&] {
        EXPECT_TRUE(OkEnabled());  // filled from a loaded file: OK at once
        EXPECT_EQ(Edit(GenerateCDialog::kFileNameEdit)->text(), "ships");
        // Clearing the field empties the setting as well. Typing then writes "fleet" straight into
        // the settings, and Cancel does not restore "ships".
        Edit(GenerateCDialog::kFileNameEdit)->clear();
        EXPECT_FALSE(OkEnabled());
        Type(GenerateCDialog::kFileNameEdit, "fleet");
        dialog.Controls().Button(kIdCancel)->click();
    });
    EXPECT_EQ(dialog.Run(), DialogResult::Cancel);
    EXPECT_EQ(settings, (CSourceSettings{"/tmp/", "fleet", "ship"}));

    settings.directory = "/var/";  // the caller presets the folder before an opening
    Script([&] {
        EXPECT_EQ(Edit(GenerateCDialog::kDirectoryEdit)->text(), "/var/");
        EXPECT_EQ(Edit(GenerateCDialog::kFileNameEdit)->text(), "fleet");
        EXPECT_TRUE(OkEnabled());
        // Return in a line edit triggers the dialog's default button, which is OK.
        QTest::keyClick(Edit(GenerateCDialog::kFileNameEdit), Qt::Key_Return);  // presses OK
    });
    EXPECT_EQ(dialog.Run(), DialogResult::Ok);
    // The folder came from the settings, and neither opening asked for one or showed a refusal.
    EXPECT_TRUE(platform.prompts.asked.empty());
}

// A file name with a path would write outside the folder, and an array name that is no
// identifier gives C that does not compile: OK tells why and the dialog stays open.
TEST_F(GenerateCDialogTest, OkRefusesNamesThatCannotWorkAndStaysOpen) {
    settings = {"/tmp/", "../escape", "my-array x"};
    Script([&] {
        dialog.Controls().Button(kIdOk)->click();
        // Rejected is also the value a running dialog starts with, so this shows that OK has not
        // accepted it.
        EXPECT_EQ(dialog.result(), QDialog::Rejected) << "still open";
        // The refused text is left selected. Both names are bad here, but the file name is checked
        // first and is the one reported.
        EXPECT_EQ(Edit(GenerateCDialog::kFileNameEdit)->selectedText(), "../escape");
        Edit(GenerateCDialog::kFileNameEdit)->clear();
        Type(GenerateCDialog::kFileNameEdit, "..");
        dialog.Controls().Button(kIdOk)->click();
        Edit(GenerateCDialog::kFileNameEdit)->clear();
        Type(GenerateCDialog::kFileNameEdit, "player-ship");
        dialog.Controls().Button(kIdOk)->click();
        // A hyphen is fine in a file name but not in a C identifier, so this click gets past the
        // file name and stops at the array name.
        EXPECT_EQ(dialog.result(), QDialog::Rejected) << "the array name holds it open";
        EXPECT_EQ(Edit(GenerateCDialog::kArrayNameEdit)->selectedText(), "my-array x");
        Edit(GenerateCDialog::kArrayNameEdit)->clear();
        Type(GenerateCDialog::kArrayNameEdit, "player_ship");
        dialog.Controls().Button(kIdOk)->click();
    });
    EXPECT_EQ(dialog.Run(), DialogResult::Ok);
    EXPECT_EQ(settings, (CSourceSettings{"/tmp/", "player-ship", "player_ship"}));
    const auto refusal = [](const char* text) {
        return Message{text, "Generate C Code", MessageIcon::Warning};
    };
    // One message for each of the three refused clicks, in order; the fourth click succeeds and
    // adds none.
    EXPECT_EQ(platform.prompts.Messages(),
              (std::vector<Message>{
                  refusal("The file name \"../escape\" holds a path separator (/ or \\)."),
                  refusal("The file name \"..\" names a folder, not a file."),
                  refusal("The array name \"my-array x\" is not a C identifier (letters, digits "
                          "and underscores, not beginning with a digit).")}));
    EXPECT_EQ(platform.prompts.asked[0].owner, &dialog);
}

// A tab or another control character would go into the name of a real file.
TEST_F(GenerateCDialogTest, OkRefusesAFileNameWithAControlCharacter) {
    // The tab enters through the settings; pressed as a key in the field it would move the focus
    // instead.
    settings = {"/tmp/", "level\t", "bg"};
    Script([&] {
        dialog.Controls().Button(kIdOk)->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected) << "still open";
        Edit(GenerateCDialog::kFileNameEdit)->clear();
        Type(GenerateCDialog::kFileNameEdit, "level");
        dialog.Controls().Button(kIdOk)->click();
    });
    EXPECT_EQ(dialog.Run(), DialogResult::Ok);
    EXPECT_EQ(settings, (CSourceSettings{"/tmp/", "level", "bg"}));
    // The message shows the tab as a backslash and a t, so the character is visible to the reader.
    EXPECT_EQ(platform.prompts.Messages(),
              (std::vector<Message>{{"The file name \"level\\t\" holds a control character (a "
                                     "tab, a line break or another byte below 0x20 or 0x7F).",
                                     "Generate C Code", MessageIcon::Warning}}));
}

TEST_F(GenerateCDialogTest, EmptyOpeningDisablesOkEvenAfterAFilledOne) {
    settings = {"/tmp/", "ships", "ship"};
    Script([&] { EXPECT_TRUE(OkEnabled()); });
    dialog.Run();
    // Assigning to the settings sends the dialog no signal, so the next opening has to refill the
    // fields and work out the state of OK afresh.
    settings = {};
    Script([&] {
        EXPECT_FALSE(OkEnabled());
        EXPECT_EQ(Edit(GenerateCDialog::kFileNameEdit)->text(), "");
    });
    dialog.Run();
}

}  // namespace
}  // namespace tilvane::ui
