#pragma once

#include <QUrl>
#include <QWidget>

#include <memory>

class QHelpContentWidget;
class QHelpEngine;
class QTemporaryDir;

namespace tilvane::ui {

class HelpBrowser;

// The help viewer: the contents tree of a compiled help file beside a browser
// of its pages. Its help collection lives in a private temporary folder that
// goes with the window.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    // Sets up a help engine on the help file; null when the file is missing or
    // the engine cannot be set up on it. The window is a separate top-level
    // window owned by owner, so a modal owner does not block it.
    static HelpWindow* Open(const QString& helpFilePath, QWidget* owner);
    ~HelpWindow() override;

    // Shows the window in front at the first page, the table of contents, as
    // soon as the contents have been read.
    void ShowContents();
    // The same at the page of that file name (such as "map-editor.html"); at
    // the table of contents when the help has no such page.
    void ShowPage(const QString& fileName);

    // True once the contents tree has been read from the help file.
    bool ContentsReady() const { return contentsReady; }
    QHelpEngine& Engine() const { return *engine; }
    QHelpContentWidget& Contents() const { return *contents; }
    HelpBrowser& Browser() const { return *browser; }

private:
    HelpWindow(std::unique_ptr<QTemporaryDir> collectionFolder,
               std::unique_ptr<QHelpEngine> helpEngine, QWidget* owner);

    void OnContentsCreated();
    void OpenFirstPage();
    void OpenWantedPage();
    void SelectPageInContents(const QUrl& url);

    // Declared before the engine, so the engine closes its collection before
    // the folder holding it is removed.
    std::unique_ptr<QTemporaryDir> collectionFolder;
    std::unique_ptr<QHelpEngine> engine;
    QHelpContentWidget* contents = nullptr;
    HelpBrowser* browser = nullptr;
    bool contentsReady = false;
    bool pageWanted = false;
    // The file name of the page to open; empty for the table of contents.
    QString wantedPage;
};

}  // namespace tilvane::ui
