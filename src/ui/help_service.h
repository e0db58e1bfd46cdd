#pragma once

#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

#include "ui/help_window.h"

namespace tilvane::ui {

// The help file beside a program file, as the build tree has it: the same
// folder and name, with the extension "qch" in place of the program's own
// (tilvane gives tilvane.qch, draw.exe gives draw.qch).
QString HelpFilePathOf(const QString& programFilePath);

// The help file of an installed program: NAME.qch in share/NAME beside the
// program's bin folder (/usr/bin/tilvane gives /usr/share/tilvane/tilvane.qch).
QString InstalledHelpFilePathOf(const QString& programFilePath);

// The installed help file when there is one, else the one beside the program.
QString FindHelpFile(const QString& programFilePath);

// The "Help" button: opens the program's help file (FindHelpFile) at its table
// of contents. When the help cannot be shown, Help does nothing from then on.
class HelpService {
public:
    // Gives the path of the program's own file; the running program's by default.
    using ProgramPath = std::function<QString()>;

    // The help window, once opened, is a top-level window owned by owner.
    explicit HelpService(QWidget* owner, ProgramPath programPath = DefaultProgramPath());
    ~HelpService();
    HelpService(const HelpService&) = delete;
    HelpService& operator=(const HelpService&) = delete;

    // Opens the help window at the table of contents. The help file path is made
    // at the first call and kept; a missing help file or a help engine that
    // cannot be set up makes this and every later call do nothing, silently.
    void ShowHelp();
    // Opens the help window at the page of that file name, for a window that
    // runs modally over the owner (the map editor's F1): the help window is
    // then that window's, so it is not blocked while that window runs, and
    // goes back to the owner at the next ShowHelp.
    void ShowPageFor(QWidget* modalWindow, const QString& fileName);

    // How often the help file path has been made: 0 before the first ShowHelp, 1 after.
    int PathMadeCount() const { return pathMadeCount; }
    // The help file path, empty until the first ShowHelp.
    QString HelpFilePath() const { return helpFilePath.value_or(QString()); }
    // True once the help has been found unavailable for this run.
    bool Unavailable() const { return unavailable; }
    // The help window (shown or closed since), or null until it was first opened.
    HelpWindow* Window() const { return window; }

    static ProgramPath DefaultProgramPath();

private:
    // The help window, opened and owned by that window; null when the help
    // cannot be shown.
    HelpWindow* WindowOwnedBy(QWidget* windowOwner);

    QWidget* owner;
    ProgramPath programPath;
    std::optional<QString> helpFilePath;
    int pathMadeCount = 0;
    bool unavailable = false;
    QPointer<HelpWindow> window;
};

}  // namespace tilvane::ui
