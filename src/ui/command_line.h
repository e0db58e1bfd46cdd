#pragma once

#include <QString>
#include <QStringList>

namespace tilvane::ui {

// The version that --version prints, the one written into sprite set files.
QString ProgramVersion();

// What "tilvane [FILE]" asks for.
struct CommandLine {
    // HelpAll (--help-all) lists Qt's own options too, which only the full
    // application object knows: see ShowHelpWithQtOptions.
    enum class Action { Open, Help, HelpAll, Version, Error };
    Action action = Action::Open;
    // The sprite set file to load at start, as an absolute path; empty for none.
    QString file;
    // The text to print: the help, the version line, or what was wrong (one line).
    QString text;
    // An Error over an option that the parser does not know, which may be one of
    // Qt's own (-platform, -style) before the application object has taken them out.
    bool unknownOption = false;
};

// Parses the arguments, the program's name first, as QCommandLineParser does:
// -h/--help and -v/--version print and end the program, at most one FILE.
// The help text names the program as QCoreApplication's arguments do, so an
// application object should exist when help is asked for.
CommandLine ParseCommandLine(const QStringList& arguments);

// Prints the help with Qt's options, as --help-all asks, and ends the program
// with status 0. The QApplication must exist.
[[noreturn]] void ShowHelpWithQtOptions();

// Prints the text of a Help, Version or Error answer (help and version to
// standard output, errors to standard error after the program's name) and
// gives the exit status: 0, or 1 for an error. HelpAll goes to
// ShowHelpWithQtOptions.
int PrintCommandLineAnswer(const CommandLine& answer);

}  // namespace tilvane::ui
