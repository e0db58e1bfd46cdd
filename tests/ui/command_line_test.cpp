/*
 * Checks the start of the editor from its command line in three stages. ParseCommandLine is called
 * directly for the action, file and text it returns; RunProgram starts the built program as a
 * process of its own and reads its output; LoadAtStartTest loads a file through a main window.
 * That fixture takes the same path through LoadAtStart and through the Load button, with prompts
 * answered from a script, and expects both windows to end up alike.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>

#include "core/sprite_set.h"
#include "formats/sprite_set_save.h"
#include "support/headless_platform.h"
#include "support/temp_dir.h"
#include "ui/command_line.h"
#include "ui/main_window.h"
#include "ui/main_window_table.h"

namespace tilvane {
namespace {

using Action = ui::CommandLine::Action;
using testing::TempDir;
using testing::WriteFileBytes;

TEST(CommandLine, ParsesAFileTheQtOptionsAndItsMistakes) {
    // Relative file names are expected back as absolute paths with ".." resolved, so
    // gfx/../ships.tlx becomes ships.tlx in the current directory.
    const QString here = QDir::currentPath();
    struct Case {
        QStringList arguments;
        Action action;
        QString file;
        bool unknownOption;
    };
    // No arguments mean Open with an empty file. After "--" a name may begin with a dash, and help
    // wins over a file given with it. Two files and an unknown option are both errors, but only
    // the second sets unknownOption.
    const std::vector<Case> cases = {
        {{}, Action::Open, "", false},
        {{"ships.tlx"}, Action::Open, here + "/ships.tlx", false},
        {{"gfx/../ships.tlx"}, Action::Open, here + "/ships.tlx", false},
        {{"/data/ships.tlx"}, Action::Open, "/data/ships.tlx", false},
        {{"--", "-odd.tlx"}, Action::Open, here + "/-odd.tlx", false},
        {{"-h"}, Action::Help, "", false},
        {{"--help", "ships.tlx"}, Action::Help, "", false},
        {{"--help-all"}, Action::HelpAll, "", false},
        {{"-v"}, Action::Version, "", false},
        {{"--version"}, Action::Version, "", false},
        {{"a.tlx", "b.tlx"}, Action::Error, "", false},
        {{"--bogus"}, Action::Error, "", true},
        {{"-platform", "offscreen"}, Action::Error, "", true},  // Qt's own, before QApplication
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const ui::CommandLine line = ui::ParseCommandLine(QStringList{"tilvane"} + c.arguments);
        EXPECT_EQ(line.action, c.action);
        EXPECT_EQ(line.file, c.file);
        EXPECT_EQ(line.unknownOption, c.unknownOption);
    }
}

TEST(CommandLine, HelpVersionAndErrorsSayWhatTheyShould) {
    const ui::CommandLine help = ui::ParseCommandLine({"tilvane", "--help"});
    EXPECT_TRUE(help.text.contains("[options] [FILE]")) << help.text.toStdString();
    EXPECT_TRUE(help.text.contains("--version"));
    EXPECT_TRUE(help.text.contains("sprite set file (.tlx)"));
    EXPECT_EQ(ui::ParseCommandLine({"tilvane", "-v"}).text, "tilvane 0.2\n");
    EXPECT_EQ(ui::ParseCommandLine({"tilvane", "--bogus"}).text, "Unknown option 'bogus'.");
    EXPECT_EQ(ui::ParseCommandLine({"tilvane", "a", "b"}).text,
              "Only one file can be opened, not 2.");
}

struct ProgramRun {
    // Stays -1 when the program does not start, runs out of time or crashes, so it cannot be
    // mistaken for the 0 or 1 the tests expect.
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the built editor as a user would in a terminal, without any display.
ProgramRun RunProgram(const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // An inherited display or platform setting could hide that the program needs a screen to
    // answer.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) environment.remove(name);
    process.setProcessEnvironment(environment);
    process.start(QString::fromUtf8(TILVANE_PROGRAM_FILE), arguments);
    ProgramRun run;
    // False after 60 seconds or when the program could not start; the run then goes back with exit
    // code -1 and no text.
    if (!process.waitForFinished(60000)) return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

TEST(CommandLine, TheProgramAnswersHelpVersionAndASecondFileWithoutADisplay) {
    const ProgramRun help = RunProgram({"--help"});
    EXPECT_EQ(help.exitCode, 0) << help.err.toStdString();
    EXPECT_TRUE(help.out.startsWith("Usage: ")) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains("tilvane [options] [FILE]"));

    const ProgramRun version = RunProgram({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "tilvane 0.2\n");

    // A mistake goes to the error stream with the program's name in front and leaves standard
    // output empty.
    const ProgramRun two = RunProgram({"a.tlx", "b.tlx"});
    EXPECT_EQ(two.exitCode, 1);
    EXPECT_TRUE(two.out.isEmpty());
    EXPECT_EQ(two.err, "tilvane: Only one file can be opened, not 2.\n");
}

// A file named at start against the same file chosen for "Load".
struct LoadAtStartTest : ::testing::Test {
    testing::HeadlessPlatform platform;
    TempDir dir;

    // Loads path both ways and expects the same messages and the same state afterwards.
    std::vector<Message> LoadBothWays(const std::string& path) {
        ui::MainWindow atStart;
        // This call only asks for the load; the load and its messages come once the window is
        // shown and events are processed.
        atStart.LoadAtStart(path);
        EXPECT_TRUE(platform.prompts.asked.empty()) << "nothing happens before the window shows";
        atStart.show();
        QApplication::processEvents();
        const auto startMessages = platform.prompts.Messages();
        // Both windows log to the same prompts, so the list is emptied before the second one adds
        // to it.
        platform.prompts.asked.clear();

        ui::MainWindow byButton;
        byButton.show();
        QApplication::processEvents();
        // A window's initial palette is its own; the set as it was is what a refusal keeps.
        const SpriteSet before = byButton.GetWorkspace().spriteSet;
        // The answer has to be queued before the click, which brings up the file prompt before it
        // returns.
        platform.prompts.fileAnswers.push_back(path);
        byButton.Controls().Button(ui::kLoadButton)->click();
        const auto buttonMessages = platform.prompts.Messages();
        EXPECT_EQ(platform.prompts.asked.size(), buttonMessages.size() + 1) << "the file prompt";
        platform.prompts.asked.clear();

        EXPECT_EQ(startMessages, buttonMessages);
        const Workspace& a = atStart.GetWorkspace();
        const Workspace& b = byButton.GetWorkspace();
        // Both windows keep the requested path even when the file is refused.
        EXPECT_EQ(a.filePath, path);
        EXPECT_EQ(b.filePath, path);
        EXPECT_EQ(a.cSource, b.cSource);
        EXPECT_EQ(a.objectCount, b.objectCount);
        EXPECT_EQ(a.Is16Colour(), b.Is16Colour());
        if (!buttonMessages.empty()) {
            EXPECT_EQ(b.spriteSet, before) << "a refused file changes nothing";
            // After a refusal the two sets cannot be compared, as each window starts with a
            // palette of its own, so this one is checked by its single sprite.
            EXPECT_EQ(a.spriteSet.Count(), 1) << "the editor opens with the initial set";
        } else {
            EXPECT_EQ(a.spriteSet, b.spriteSet);
        }
        EXPECT_EQ(atStart.Controls().Edit(ui::kObjectCountEdit)->text(),
                  byButton.Controls().Edit(ui::kObjectCountEdit)->text());
        EXPECT_EQ(atStart.Controls().Edit(ui::kNameEdit)->text(),
                  byButton.Controls().Edit(ui::kNameEdit)->text());
        return startMessages;
    }
};

TEST_F(LoadAtStartTest, AGoodSetIsLoadedOnceTheWindowRuns) {
    // A 256-colour set of two sprites, the first one drawn on.
    SpriteSet set = SpriteSet::MakeInitial();
    // The mode is switched in the set and in its sprite before a pixel gets the value 200, which
    // 16 colours could not hold.
    set.is16Colour = 0;
    set.At(0).SetColourMode(false);
    set.At(0).SetName("first");
    set.At(0).SetPixel(1, 1, 200);
    Sprite ship = set.MakeBlankSprite();
    ship.SetName("ship");
    set.Append(ship);
    const std::string path = dir.File("ships.tlx");
    // The save returns something that tests true on failure.
    ASSERT_FALSE(SaveSpriteSetFile(path, set, {"/tmp/", "ships", "ship"}));

    EXPECT_TRUE(LoadBothWays(path).empty());

    // As the program does it: asked for before Run, done once the window is up.
    ui::MainWindow window;
    window.LoadAtStart(path);
    bool loadedWhileShown = false;
    // Queued to run while Run has the window open: it records whether the set is there by then and
    // clicks Exit, which ends Run.
    platform.dialogs.actions.push_back([&](QDialog& dialog) {
        loadedWhileShown = dialog.isVisible() && window.GetWorkspace().spriteSet == set;
        window.Controls().Button(ui::kExitButton)->click();
    });
    EXPECT_EQ(window.Run(), ui::DialogResult::Ok);
    EXPECT_TRUE(loadedWhileShown);
    EXPECT_EQ(window.Controls().Edit(ui::kObjectCountEdit)->text(), "2");
    EXPECT_EQ(window.Controls().Edit(ui::kNameEdit)->text(), "first");
    EXPECT_FALSE(window.Controls().Edit(ui::kPaletteEdit)->isEnabled()) << "256 colours";
}

TEST_F(LoadAtStartTest, ARefusedFileShowsTheLoadMessageAndKeepsTheInitialSet) {
    // The last case follows its three header lines with 100 zero bytes. They are added as a
    // counted string because a literal would end at its first zero.
    const struct {
        const char* name;
        std::string bytes;  // none: the file does not exist
        std::string message;  // the start of it
    } cases[] = {
        {"missing.tlx", "", "Failed to open file"},
        {"notes.tlx", "just some text\n", "Not a Tilvane Sprite File!"},
        {"newer.tlx", "%$TLX_FILE$%\n0002\n0.5\n",
         "Cannot load this file.\nYou need at least version 0.5\nof this software"},
        {"cut.tlx", std::string("%$TLX_FILE$%\n0001\n0.2\n") + std::string(100, '\0'),
         "This sprite set file is damaged ("},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File(c.name);
        // With no bytes the file is not written, so the load meets a path that does not exist.
        if (!c.bytes.empty()) WriteFileBytes(path, c.bytes);
        const auto messages = LoadBothWays(path);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].title, "Error");
        // Only the start is compared, since the damage message goes on with details in brackets.
        EXPECT_EQ(messages[0].text.substr(0, c.message.size()), c.message);
    }
}

}  // namespace
}  // namespace tilvane
