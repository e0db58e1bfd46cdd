#include "ui/help_service.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "ui/help_window.h"

namespace tilvane::ui {

namespace {

constexpr char kHelpExtension[] = ".qch";

// The program's file name without its extension. Only a dot after the first
// character starts an extension, so that a leading dot is no extension.
QString ProgramBaseName(const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name;
}

}  // namespace

QString HelpFilePathOf(const QString& programFilePath) {
    const QString name = QFileInfo(programFilePath).fileName();
    const QString folder = programFilePath.left(programFilePath.size() - name.size());
    return folder + ProgramBaseName(name) + QLatin1String(kHelpExtension);
}

QString InstalledHelpFilePathOf(const QString& programFilePath) {
    const QFileInfo program(programFilePath);
    const QString base = ProgramBaseName(program.fileName());
    return QDir::cleanPath(program.absolutePath() + QLatin1String("/../share/") + base +
                           QLatin1Char('/') + base + QLatin1String(kHelpExtension));
}

QString FindHelpFile(const QString& programFilePath) {
    // The installed place comes first: a help file left beside the program by
    // an older install would be out of date.
    const QString installed = InstalledHelpFilePathOf(programFilePath);
    if (QFileInfo(installed).isFile()) return installed;
    return HelpFilePathOf(programFilePath);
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
    if (HelpWindow* help = WindowOwnedBy(owner)) help->ShowContents();
}

void HelpService::ShowPageFor(QWidget* modalWindow, const QString& fileName) {
    if (HelpWindow* help = WindowOwnedBy(modalWindow)) help->ShowPage(fileName);
}

HelpWindow* HelpService::WindowOwnedBy(QWidget* windowOwner) {
    if (!helpFilePath) {
        helpFilePath = FindHelpFile(programPath());
        ++pathMadeCount;
    }
    if (unavailable) return nullptr;
    if (!window) {
        window = HelpWindow::Open(*helpFilePath, windowOwner);
        if (!window) {
            unavailable = true;
            return nullptr;
        }
    } else if (window->parentWidget() != windowOwner) {
        // A modal window blocks every window but its own; the help moves to the
        // one the user is in, where it was.
        const QRect place = window->geometry();
        window->setParent(windowOwner, window->windowFlags());
        window->setGeometry(place);
    }
    return window;
}

}  // namespace tilvane::ui
