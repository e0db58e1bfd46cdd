#include "ui/help_service.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "ui/help_window.h"

namespace tilvane::ui {

namespace {

constexpr char kHelpExtension[] = ".qch";

}  // namespace

QString HelpFilePathOf(const QString& programFilePath) {
    const QFileInfo program(programFilePath);
    const QString name = program.fileName();
    // Only a dot after the first character starts an extension, so that a
    // dot in a folder name or a leading dot is no extension.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? name.left(dot) : name;
    const QString folder = programFilePath.left(programFilePath.size() - name.size());
    return folder + base + QLatin1String(kHelpExtension);
}

HelpService::ProgramPath HelpService::DefaultProgramPath() {
    return [] { return QCoreApplication::applicationFilePath(); };
}

HelpService::HelpService(QWidget* owner, ProgramPath programPath)
    : owner(owner), programPath(std::move(programPath)) {}

HelpService::~HelpService() {
    delete window.data();
}

void HelpService::ShowHelp() {
    if (!helpFilePath) {
        helpFilePath = HelpFilePathOf(programPath());
        ++pathMadeCount;
    }
    if (unavailable) return;
    if (!window) {
        window = HelpWindow::Open(*helpFilePath, owner);
        if (!window) {
            unavailable = true;
            return;
        }
    }
    window->ShowContents();
}

}  // namespace tilvane::ui
