/*
 * Turns the program's arguments into an answer and, as a separate step, prints it and picks the
 * exit status. ParseCommandLine() leaves printing and exiting to its caller, while
 * ShowHelpWithQtOptions() ends the program itself. Both set up their parser through Configure(),
 * so both help texts list the same program options.
 */
#include "ui/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "formats/sprite_set_file.h"

namespace tilvane::ui {

namespace {

void Configure(QCommandLineParser& parser) {
    parser.setApplicationDescription(QStringLiteral(
        "Draws sprites and tiles for Game Boy Advance games, lays them out into background\n"
        "maps and writes them as C source. FILE is a sprite set file (.tlx) to open at start."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("A sprite set file (.tlx) to open."),
                                 QStringLiteral("[FILE]"));
}

void Print(std::FILE* stream, const QString& text) {
    const std::string bytes = text.toLocal8Bit().toStdString();
    std::fputs(bytes.c_str(), stream);
    std::fflush(stream);
}

}  // namespace

QString ProgramVersion() {
    // The length is passed along, so the text needs no terminating zero.
    return QString::fromUtf8(kSpriteSetProgramVersion.data(),
                             static_cast<qsizetype>(kSpriteSetProgramVersion.size()));
}

CommandLine ParseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    Configure(parser);
    CommandLine answer;
    // parse() reports a mistake and returns, where process() would print it and exit.
    if (!parser.parse(arguments)) {
        answer.action = CommandLine::Action::Error;
        answer.text = parser.errorText();
        answer.unknownOption = !parser.unknownOptionNames().isEmpty();
        return answer;
    }
    // The order of these checks decides between options: --help together with --version gives the
    // help, and two files with --help are no error.
    if (parser.isSet(QStringLiteral("help"))) {
        answer.action = CommandLine::Action::Help;
        answer.text = parser.helpText();
        return answer;
    }
    if (parser.isSet(QStringLiteral("help-all"))) {
        answer.action = CommandLine::Action::HelpAll;
        return answer;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        answer.action = CommandLine::Action::Version;
        answer.text = QStringLiteral("tilvane %1\n").arg(ProgramVersion());
        return answer;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        answer.action = CommandLine::Action::Error;
        answer.text = QStringLiteral("Only one file can be opened, not %1.").arg(files.size());
        return answer;
    }
    // The Load button's file dialog gives full paths; a path given here is made
    // one too, so that Save and Generate C later start from its folder.
    if (!files.isEmpty() && !files.front().isEmpty())
        answer.file = QFileInfo(files.front()).absoluteFilePath();
    // Without a FILE, or with an empty one, file stays empty and the action stays Open.
    return answer;
}

void ShowHelpWithQtOptions() {
    QCommandLineParser parser;
    Configure(parser);
    // value(0) gives an empty name when there are no arguments. --help-all stands alone after it,
    // so nothing else from the real command line is parsed.
    parser.process(QStringList{QCoreApplication::arguments().value(0), QStringLiteral("--help-all")});
    std::exit(0);  // not reached: process() ends the program on --help-all
}

int PrintCommandLineAnswer(const CommandLine& answer) {
    switch (answer.action) {
        case CommandLine::Action::Help:
        case CommandLine::Action::Version:
            Print(stdout, answer.text);
            return 0;
        case CommandLine::Action::Error:
            Print(stderr, QStringLiteral("tilvane: %1\n").arg(answer.text));
            return 1;
        case CommandLine::Action::HelpAll:
            // Does not return, so control cannot run on into the Open case.
            ShowHelpWithQtOptions();
        case CommandLine::Action::Open:
            break;
    }
    return 0;
}

}  // namespace tilvane::ui
