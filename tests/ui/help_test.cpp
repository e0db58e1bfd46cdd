#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <map>
#include <ostream>
#include <set>

#include "support/temp_dir.h"
#include "ui/help_browser.h"
#include "ui/help_service.h"
#include "ui/help_window.h"

// Failure messages show texts, not their bytes.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << text.toStdString();
}

namespace tilvane::ui {
namespace {

using testing::TempDir;
using testing::WriteFileBytes;

constexpr int kWaitMs = 20000;

// Runs the event loop until done() holds or the time is up; the result is done().
bool WaitFor(const std::function<bool()>& done) {
    if (done()) return true;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    QTimer::singleShot(kWaitMs, &loop, &QEventLoop::quit);
    poll.start(10);
    loop.exec();
    return done();
}

QString BuiltHelpFile() {
    return HelpFilePathOf(QString::fromUtf8(TILVANE_PROGRAM_FILE));
}

QString ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString TitleOf(const QString& html) {
    static const QRegularExpression title("<title>([^<]*)</title>");
    return title.match(html).captured(1);
}

// The help pages as written, by file name, with their titles.
std::map<QString, QString> SourcePages() {
    std::map<QString, QString> pages;
    const QDir folder(QString::fromUtf8(TILVANE_HELP_SOURCE_DIR));
    for (const QString& name : folder.entryList({"*.html"}, QDir::Files))
        pages[name] = TitleOf(ReadText(folder.filePath(name)));
    return pages;
}

bool AnyTopLevelWidgetVisible() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible()) return true;
    return false;
}

// Every item of the contents tree, depth first, as (file name, title).
void CollectContents(const QHelpContentItem* item, std::vector<std::pair<QString, QString>>& out) {
    out.emplace_back(item->url().fileName(), item->title());
    for (int i = 0; i < item->childCount(); ++i) CollectContents(item->child(i), out);
}

std::vector<std::pair<QString, QString>> ContentsOf(const QHelpContentModel& model) {
    std::vector<std::pair<QString, QString>> items;
    for (int row = 0; row < model.rowCount(); ++row)
        CollectContents(model.contentItemAt(model.index(row, 0)), items);
    return items;
}

TEST(HelpFilePath, IsTheProgramFileWithTheHelpExtension) {
    const std::vector<std::pair<QString, QString>> cases = {
        {"/usr/local/bin/tilvane", "/usr/local/bin/tilvane.qch"},
        {"C:/Games/draw.exe", "C:/Games/draw.qch"},
        {"/opt/tilvane-0.2/bin/tilvane", "/opt/tilvane-0.2/bin/tilvane.qch"},  // a dot in a folder
        {"tilvane", "tilvane.qch"},
        {"/home/me/.tilvane", "/home/me/.tilvane.qch"},  // a leading dot starts no extension
    };
    for (const auto& [program, help] : cases)
        EXPECT_EQ(HelpFilePathOf(program), help) << program.toStdString();
}

TEST(HelpFilePath, AnInstalledProgramHasItInShareBesideItsBinFolder) {
    const std::vector<std::pair<QString, QString>> cases = {
        {"/usr/bin/tilvane", "/usr/share/tilvane/tilvane.qch"},
        {"/usr/local/bin/tilvane", "/usr/local/share/tilvane/tilvane.qch"},
        {"/opt/tools/bin/draw.exe", "/opt/tools/share/draw/draw.qch"},
    };
    for (const auto& [program, help] : cases)
        EXPECT_EQ(InstalledHelpFilePathOf(program), help) << program.toStdString();
}

// The installed help file wins over one beside the program; with neither, the one beside
// the program is the path tried (and found missing).
TEST(HelpFilePath, FindsTheInstalledFileFirst) {
    TempDir prefix;
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(prefix.File("bin"))));
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(prefix.File("share/tilvane"))));
    const QString program = QString::fromStdString(prefix.File("bin/tilvane"));
    const QString beside = QString::fromStdString(prefix.File("bin/tilvane.qch"));
    const QString installed = QString::fromStdString(prefix.File("share/tilvane/tilvane.qch"));
    EXPECT_EQ(FindHelpFile(program), beside);
    WriteFileBytes(beside.toStdString(), "help");
    EXPECT_EQ(FindHelpFile(program), beside);
    WriteFileBytes(installed.toStdString(), "help");
    EXPECT_EQ(FindHelpFile(program), installed);
    QFile::remove(beside);
    EXPECT_EQ(FindHelpFile(program), installed);
}

TEST(HelpService, AnInstalledProgramOpensItsHelpFromShare) {
    TempDir prefix;
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(prefix.File("bin"))));
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(prefix.File("share/tilvane"))));
    const QString installed = QString::fromStdString(prefix.File("share/tilvane/tilvane.qch"));
    ASSERT_TRUE(QFile::copy(BuiltHelpFile(), installed));
    HelpService service(nullptr, [&] { return QString::fromStdString(prefix.File("bin/tilvane")); });
    service.ShowHelp();
    EXPECT_EQ(service.HelpFilePath(), installed);
    ASSERT_NE(service.Window(), nullptr);
    EXPECT_TRUE(service.Window()->isVisible());
    EXPECT_TRUE(WaitFor([&] { return service.Window()->Browser().documentTitle() == "Tilvane Help"; }));
    service.Window()->close();
}

TEST(HelpService, TwoClicksMakeThePathOnceAndShowTheTableOfContents) {
    QWidget owner;
    int asked = 0;
    HelpService service(&owner, [&] {
        ++asked;
        return QString::fromUtf8(TILVANE_PROGRAM_FILE);
    });
    EXPECT_EQ(service.PathMadeCount(), 0);

    service.ShowHelp();
    service.ShowHelp();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(service.PathMadeCount(), 1);
    EXPECT_EQ(service.HelpFilePath(), BuiltHelpFile());
    EXPECT_FALSE(service.Unavailable());

    HelpWindow* window = service.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(window->parentWidget(), &owner);
    ASSERT_TRUE(WaitFor([&] { return window->Browser().documentTitle() == "Tilvane Help"; }));
    EXPECT_EQ(window->Browser().source().fileName(), "index.html");
    EXPECT_EQ(window->Browser().source().scheme(), "qthelp");

    // The engine's collection is the user's own, in the temporary folder, and
    // nothing is written beside the program.
    const QFileInfo collection(window->Engine().collectionFile());
    EXPECT_TRUE(collection.exists());
    EXPECT_TRUE(collection.absolutePath().startsWith(QDir::tempPath()));
    const QDir programFolder = QFileInfo(QString::fromUtf8(TILVANE_PROGRAM_FILE)).absoluteDir();
    EXPECT_TRUE(programFolder.entryList({"*.qhc"}, QDir::Files).isEmpty());

    // The tree holds every page under their own titles, the table of contents first.
    const auto items = ContentsOf(*window->Engine().contentModel());
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.front().first, "index.html");
    const auto pages = SourcePages();
    EXPECT_EQ(items.size(), pages.size());
    for (const auto& [file, title] : items) {
        ASSERT_EQ(pages.count(file), 1u) << file.toStdString();
        EXPECT_EQ(title, pages.at(file)) << file.toStdString();
    }
    EXPECT_EQ(window->Contents().currentIndex().row(), 0);
    EXPECT_FALSE(window->Contents().currentIndex().parent().isValid());

    // A later click comes back to the table of contents, in the same window.
    QUrl other = window->Browser().source();
    other.setPath(other.path().replace("index.html", "colours.html"));
    window->Browser().setSource(other);
    ASSERT_EQ(window->Browser().documentTitle(), "Colour modes and palette banks");
    EXPECT_EQ(window->Contents().currentIndex().data().toString(),
              "Colour modes and palette banks");
    window->close();
    service.ShowHelp();
    EXPECT_EQ(service.Window(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->Browser().documentTitle(), "Tilvane Help");
    EXPECT_EQ(asked, 1);
}

// Counts the WindowBlocked events that a modal window sends the windows it blocks.
class BlockCounter : public QObject {
public:
    int blocked = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::WindowBlocked) ++blocked;
        return false;
    }
};

// The main window runs modally; the help window opened from it stays usable, as a
// window of its own does not.
TEST(HelpService, TheHelpWindowIsNotBlockedByItsModalOwner) {
    QDialog owner;
    HelpService service(&owner, [] { return QString::fromUtf8(TILVANE_PROGRAM_FILE); });
    service.ShowHelp();
    ASSERT_NE(service.Window(), nullptr);
    QWidget stranger;
    stranger.show();

    BlockCounter help, other;
    service.Window()->windowHandle()->installEventFilter(&help);
    stranger.windowHandle()->installEventFilter(&other);
    owner.setWindowModality(Qt::ApplicationModal);
    owner.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(other.blocked, 1);
    EXPECT_EQ(help.blocked, 0);
    EXPECT_TRUE(service.Window()->isVisible());
}

// The map editor runs modally over the main window and opens the help at its own page: the
// help window is then the map editor's, so the map editor does not block it, and it goes back
// to the main window for the main window's Help.
TEST(HelpService, APageForAModalWindowIsNotBlockedByIt) {
    QDialog owner;
    QDialog mapEditor(&owner);
    HelpService service(&owner, [] { return QString::fromUtf8(TILVANE_PROGRAM_FILE); });
    service.ShowHelp();
    HelpWindow* window = service.Window();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WaitFor([&] { return window->Browser().documentTitle() == "Tilvane Help"; }));

    owner.setWindowModality(Qt::ApplicationModal);
    owner.show();
    mapEditor.setWindowModality(Qt::ApplicationModal);
    mapEditor.show();
    QCoreApplication::processEvents();
    service.ShowPageFor(&mapEditor, "map-editor.html");
    EXPECT_EQ(service.Window(), window) << "the same window, with its history";
    EXPECT_EQ(window->parentWidget(), &mapEditor);
    EXPECT_TRUE(window->isWindow());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->Browser().source().fileName(), "map-editor.html");
    EXPECT_EQ(window->Browser().documentTitle(), "Map editor");
    EXPECT_EQ(window->Contents().currentIndex().data().toString(), "Map editor");
    BlockCounter help;
    window->windowHandle()->installEventFilter(&help);
    QDialog other(&owner);  // a window of the main window's, which the map editor blocks
    other.show();
    BlockCounter blockedOther;
    other.windowHandle()->installEventFilter(&blockedOther);
    mapEditor.hide();
    mapEditor.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(help.blocked, 0);
    EXPECT_GE(blockedOther.blocked, 1);

    // The help stays open and usable when the map editor closes; back in the main window,
    // its Help shows the contents in the same window, the main window's again.
    mapEditor.hide();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(help.blocked, 0);
    service.ShowHelp();
    EXPECT_EQ(service.Window(), window);
    EXPECT_EQ(window->parentWidget(), &owner);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->Browser().documentTitle(), "Tilvane Help");

    // A page the help does not have gives the contents.
    window->Browser().setSource(window->Browser().source().resolved(QUrl("colours.html")));
    service.ShowPageFor(&mapEditor, "no-such-page.html");
    EXPECT_EQ(window->Browser().documentTitle(), "Tilvane Help");
}

// Before the contents are read, the page waits for them.
TEST(HelpService, APageAskedForFirstOpensOnceTheContentsAreRead) {
    QDialog owner;
    HelpService service(&owner, [] { return QString::fromUtf8(TILVANE_PROGRAM_FILE); });
    service.ShowPageFor(&owner, "map-editor.html");
    ASSERT_NE(service.Window(), nullptr);
    EXPECT_TRUE(
        WaitFor([&] { return service.Window()->Browser().documentTitle() == "Map editor"; }));
}

// A help file that is missing, or that no help engine can read, shows nothing,
// and the help stays off for the run even once a good file is in its place.
TEST(HelpService, NoUsableHelpFileShowsNothingForTheRestOfTheRun) {
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged file" : "missing file");
        TempDir folder;
        const QString program = QString::fromStdString(folder.File("tilvane"));
        if (damaged) WriteFileBytes(folder.File("tilvane.qch"), "SQLite format 3 but not really");
        int asked = 0;
        HelpService service(nullptr, [&] {
            ++asked;
            return program;
        });

        service.ShowHelp();
        EXPECT_TRUE(service.Unavailable());
        EXPECT_EQ(service.Window(), nullptr);

        QFile::remove(program + ".qch");
        ASSERT_TRUE(QFile::copy(BuiltHelpFile(), program + ".qch"));
        service.ShowHelp();
        EXPECT_EQ(service.Window(), nullptr);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(service.HelpFilePath(), program + ".qch");
        EXPECT_FALSE(AnyTopLevelWidgetVisible());
    }
}

class BuiltHelpFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QFile::exists(QString::fromUtf8(TILVANE_PROGRAM_FILE)));
        ASSERT_TRUE(QFile::exists(BuiltHelpFile())) << BuiltHelpFile().toStdString();
        ASSERT_TRUE(collection.isValid());
        engine = std::make_unique<QHelpEngine>(collection.filePath("test.qhc"));
        engine->setReadOnly(false);
        ASSERT_TRUE(engine->setupData());
        ASSERT_TRUE(engine->registerDocumentation(BuiltHelpFile()))
            << engine->error().toStdString();
        helpNamespace = QHelpEngineCore::namespaceName(BuiltHelpFile());
    }

    // The file names the help file holds with the given extension.
    std::set<QString> FilesWith(const QString& extension) const {
        std::set<QString> names;
        for (const QUrl& url : engine->files(helpNamespace, QString(), extension))
            names.insert(url.fileName());
        return names;
    }

    // The help's URL of a file, by its path below the help's own folder.
    QUrl UrlOf(const QString& path) const {
        for (const QUrl& url : engine->files(helpNamespace, QString()))
            if (url.path().endsWith("/" + path)) return url;
        return {};
    }

    QTemporaryDir collection;
    std::unique_ptr<QHelpEngine> engine;
    QString helpNamespace;
};

TEST_F(BuiltHelpFileTest, LiesBesideTheProgramAndListsEveryPageInItsContents) {
    std::set<QString> written;
    for (const auto& [file, title] : SourcePages()) {
        written.insert(file);
        EXPECT_FALSE(title.isEmpty()) << file.toStdString();
    }
    EXPECT_EQ(FilesWith("html"), written);
    EXPECT_EQ(FilesWith("css"), std::set<QString>{"style.css"});

    QHelpContentModel* model = engine->contentModel();
    ASSERT_TRUE(WaitFor([&] { return !model->isCreatingContents() && model->rowCount() > 0; }));
    std::multiset<QString> listed;
    for (const auto& [file, title] : ContentsOf(*model)) listed.insert(file);
    EXPECT_EQ(std::set<QString>(listed.begin(), listed.end()), written);
    EXPECT_EQ(listed.size(), written.size()) << "a page is listed twice";
}

// Every link, image and style sheet of every page leads to a file of the help,
// and every #fragment to an id on the page it names.
TEST_F(BuiltHelpFileTest, EveryLinkLeadsIntoTheHelp) {
    static const QRegularExpression reference("(?:href|src)=\"([^\"]+)\"");
    static const QRegularExpression anchor("id=\"([^\"]+)\"");
    std::map<QString, std::set<QString>> ids;
    std::map<QString, QString> html;
    for (const QString& file : FilesWith("html")) {
        html[file] = QString::fromUtf8(engine->fileData(UrlOf(file)));
        ASSERT_FALSE(html[file].isEmpty()) << file.toStdString();
        for (const auto& m : anchor.globalMatch(html[file])) ids[file].insert(m.captured(1));
    }
    for (const auto& [file, text] : html) {
        EXPECT_TRUE(text.contains("<meta charset=\"utf-8\">")) << file.toStdString();
        EXPECT_TRUE(text.contains("<link rel=\"stylesheet\" type=\"text/css\" href=\"style.css\">"))
            << file.toStdString();
        for (const auto& m : reference.globalMatch(text)) {
            const QUrl target(m.captured(1));
            SCOPED_TRACE(file.toStdString() + " -> " + m.captured(1).toStdString());
            ASSERT_TRUE(target.isRelative());
            const QString page = target.path().isEmpty() ? file : target.path();
            EXPECT_TRUE(UrlOf(page).isValid());
            if (target.hasFragment()) {
                EXPECT_EQ(ids[page].count(target.fragment()), 1u);
            }
        }
    }
}

TEST(HelpWindow, ShowsItsPagesWithTheStyleSheetAndFollowsAnchors) {
    QWidget owner;
    QPointer<HelpWindow> window = HelpWindow::Open(BuiltHelpFile(), &owner);
    ASSERT_TRUE(window);
    window->ShowContents();
    ASSERT_TRUE(WaitFor([&] { return window->Browser().documentTitle() == "Tilvane Help"; }));

    // The heading takes its colour from style.css, read through the help engine.
    const QTextBlock heading = window->Browser().document()->firstBlock();
    EXPECT_EQ(heading.text().trimmed(), "Tilvane Help");
    ASSERT_FALSE(heading.begin().atEnd());
    EXPECT_EQ(heading.begin().fragment().charFormat().foreground().color(), QColor("#1f3a5f"));

    const QImage shot = window->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.size(), window->size());
    const QByteArray shots = qgetenv("TILVANE_SCREENSHOT_DIR");
    if (!shots.isEmpty()) shot.save(QDir(QString::fromUtf8(shots)).filePath("help-window.png"));

    // A link to a section of another page opens that page at the section.
    QUrl section = window->Browser().source();
    section.setPath(section.path().replace("index.html", "editing.html"));
    section.setFragment("copy-paste");
    window->Browser().setSource(section);
    EXPECT_EQ(window->Browser().documentTitle(), "Editing and undo");
    EXPECT_TRUE(WaitFor([&] { return window->Browser().verticalScrollBar()->value() > 0; }));
    EXPECT_EQ(window->Contents().currentIndex().data().toString(), "Editing and undo");

    // Nothing outside the help file is read.
    EXPECT_FALSE(
        window->Browser()
            .loadResource(QTextDocument::HtmlResource, QUrl::fromLocalFile(BuiltHelpFile()))
            .isValid());

    // The collection goes with the window.
    const QString collectionFolder = QFileInfo(window->Engine().collectionFile()).absolutePath();
    ASSERT_TRUE(QDir(collectionFolder).exists());
    delete window.data();
    EXPECT_FALSE(QDir(collectionFolder).exists());
}

// At the window's first size every page fits across (no part of a screenshot is cut off) and
// a screenshot's paragraph is no taller than its picture, with no blank band under it.
TEST(HelpWindow, EveryPageFitsTheDefaultSizeWithoutBlankBands) {
    QWidget owner;
    QPointer<HelpWindow> window = HelpWindow::Open(BuiltHelpFile(), &owner);
    ASSERT_TRUE(window);
    window->ShowContents();
    HelpBrowser& browser = window->Browser();
    ASSERT_TRUE(WaitFor([&] { return browser.documentTitle() == "Tilvane Help"; }));
    const QByteArray shots = qgetenv("TILVANE_SCREENSHOT_DIR");

    int screenshots = 0;
    for (const auto& [file, title] : SourcePages()) {
        SCOPED_TRACE(file.toStdString());
        QUrl page = browser.source();
        page.setPath(page.path().section('/', 0, -2) + "/" + file);
        browser.setSource(page);
        ASSERT_EQ(browser.documentTitle(), title);
        QCoreApplication::processEvents();
        EXPECT_EQ(browser.horizontalScrollBar()->maximum(), 0) << "wider than the window";

        QAbstractTextDocumentLayout* layout = browser.document()->documentLayout();
        for (QTextBlock block = browser.document()->begin(); block.isValid();
             block = block.next()) {
            for (auto f = block.begin(); !f.atEnd(); ++f) {
                const QTextCharFormat format = f.fragment().charFormat();
                if (!format.isImageFormat()) continue;
                ++screenshots;
                const QTextImageFormat image = format.toImageFormat();
                const QUrl url = browser.document()->baseUrl().resolved(QUrl(image.name()));
                const QImage picture = QImage::fromData(window->Engine().fileData(url));
                ASSERT_FALSE(picture.isNull()) << image.name().toStdString();
                // A picture is shown at its own size or scaled down to fit, never up.
                const qreal width = image.width() > 0 ? image.width() : picture.width();
                const qreal height = image.height() > 0
                                         ? image.height()
                                         : picture.height() * width / picture.width();
                EXPECT_LE(width, picture.width()) << image.name().toStdString();
                EXPECT_NEAR(height / width, qreal(picture.height()) / picture.width(), 0.01)
                    << image.name().toStdString();
                EXPECT_LE(width, browser.viewport()->width()) << image.name().toStdString();
                if (qRound(width * browser.devicePixelRatioF()) < picture.width()) {
                    // Scaled once, smoothly, to the pixels it is shown in.
                    const QVariant shown =
                        browser.document()->resource(QTextDocument::ImageResource, url);
                    ASSERT_EQ(shown.userType(), QMetaType::QImage) << image.name().toStdString();
                    EXPECT_EQ(qvariant_cast<QImage>(shown).width(),
                              qRound(width * browser.devicePixelRatioF()));
                }
                // What lies between the picture and the next paragraph, beyond the margin
                // between the two.
                const QTextBlock next = block.next();
                ASSERT_TRUE(next.isValid());
                const qreal margin =
                    std::max(block.blockFormat().bottomMargin(), next.blockFormat().topMargin());
                const qreal band = layout->blockBoundingRect(next).top() -
                                   layout->blockBoundingRect(block).top() - height - margin;
                EXPECT_LT(band, 12) << image.name().toStdString() << " leaves a blank band";
            }
        }

        if (!shots.isEmpty()) {
            const QDir folder(QString::fromUtf8(shots));
            const QString name = "help-" + QFileInfo(file).completeBaseName();
            window->grab().save(folder.filePath(name + ".png"));
            // The whole page as it is laid out at this width, for a look at every part of it.
            QImage whole(browser.viewport()->width(),
                         static_cast<int>(browser.document()->size().height()),
                         QImage::Format_RGB32);
            whole.fill(Qt::white);
            QPainter painter(&whole);
            browser.document()->drawContents(&painter);
            painter.end();
            whole.save(folder.filePath(name + "-whole.png"));
        }
    }
    EXPECT_GE(screenshots, 9) << "every screenshot of the help was looked at";
}

}  // namespace
}  // namespace tilvane::ui
