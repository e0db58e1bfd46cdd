#include <QApplication>
#include <QCoreApplication>
#include <QStringList>

#include "ui/command_line.h"
#include "ui/main_window.h"

namespace {

QStringList ArgumentsOf(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

}  // namespace

int main(int argc, char** argv) {
    using tilvane::ui::CommandLine;
    QCoreApplication::setApplicationName("tilvane");
    QCoreApplication::setApplicationVersion(tilvane::ui::ProgramVersion());

    // --help, --version and a second FILE are answered without a display. An
    // unknown option may be one of Qt's own (-platform, -style), which the
    // application object takes out below before the real parse.
    const CommandLine early = tilvane::ui::ParseCommandLine(ArgumentsOf(argc, argv));
    if (early.action == CommandLine::Action::Help || early.action == CommandLine::Action::Version ||
        (early.action == CommandLine::Action::Error && !early.unknownOption)) {
        const QCoreApplication info(argc, argv);  // names the program in the help text
        return tilvane::ui::PrintCommandLineAnswer(tilvane::ui::ParseCommandLine(
            QCoreApplication::arguments()));
    }

    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName("tilvane");
    const CommandLine line = tilvane::ui::ParseCommandLine(QCoreApplication::arguments());
    if (line.action != CommandLine::Action::Open) return tilvane::ui::PrintCommandLineAnswer(line);

    tilvane::ui::MainWindow window;
    if (!line.file.isEmpty()) window.LoadAtStart(line.file.toStdString());
    window.Run();
    return 0;
}
