#include "ui/help_window.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QSplitter>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/help_browser.h"

namespace tilvane::ui {

namespace {

constexpr char kTitle[] = "Tilvane Help";
constexpr char kCollectionName[] = "tilvane.qhc";
constexpr int kContentsWidth = 250;
constexpr int kPageWidth = 650;
constexpr int kHeight = 620;

QToolButton* MakeButton(const QString& text, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setAutoRaise(true);
    return button;
}

}  // namespace

HelpWindow* HelpWindow::Open(const QString& helpFilePath, QWidget* owner) {
    const QFileInfo file(helpFilePath);
    if (!file.isFile()) return nullptr;

    // A fresh collection for every run: nothing stale from an earlier run or
    // another copy of the program, and nothing is written beside the program.
    auto folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/tilvane-help-XXXXXX");
    if (!folder->isValid()) return nullptr;
    auto engine = std::make_unique<QHelpEngine>(folder->filePath(kCollectionName));
    engine->setReadOnly(false);
    if (!engine->setupData()) return nullptr;
    // The collection records the help file by its path; a relative one would be
    // taken relative to the collection's folder.
    const QString path = file.absoluteFilePath();
    const QString helpNamespace = QHelpEngineCore::namespaceName(path);
    if (helpNamespace.isEmpty() || !engine->registerDocumentation(path)) return nullptr;
    if (!engine->registeredDocumentations().contains(helpNamespace)) return nullptr;
    return new HelpWindow(std::move(folder), std::move(engine), owner);
}

HelpWindow::HelpWindow(std::unique_ptr<QTemporaryDir> collectionFolder,
                       std::unique_ptr<QHelpEngine> helpEngine, QWidget* owner)
    : QWidget(owner, Qt::Window),
      collectionFolder(std::move(collectionFolder)),
      engine(std::move(helpEngine)) {
    setWindowTitle(kTitle);

    auto* back = MakeButton("Back", this);
    auto* forward = MakeButton("Forward", this);
    auto* home = MakeButton("Contents", this);
    back->setEnabled(false);
    forward->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addWidget(home);
    buttons->addStretch();

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    contents = engine->contentWidget();
    browser = new HelpBrowser(*engine, splitter);
    splitter->addWidget(contents);
    splitter->addWidget(browser);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({kContentsWidth, kPageWidth});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(buttons);
    layout->addWidget(splitter, 1);
    resize(kContentsWidth + kPageWidth, kHeight);

    connect(back, &QToolButton::clicked, browser, &QTextBrowser::backward);
    connect(forward, &QToolButton::clicked, browser, &QTextBrowser::forward);
    connect(home, &QToolButton::clicked, this, [this] { OpenFirstPage(); });
    connect(browser, &QTextBrowser::backwardAvailable, back, &QWidget::setEnabled);
    connect(browser, &QTextBrowser::forwardAvailable, forward, &QWidget::setEnabled);
    connect(browser, &QTextBrowser::sourceChanged, this,
            [this](const QUrl& url) { SelectPageInContents(url); });

    // The tree opens a page on a single click as well as on activation.
    auto openItem = [this](const QUrl& url) {
        if (url.isValid() && url != browser->source()) browser->setSource(url);
    };
    connect(contents, &QHelpContentWidget::linkActivated, this, openItem);
    connect(contents, &QAbstractItemView::clicked, this, [this, openItem](const QModelIndex& i) {
        if (const QHelpContentItem* item = engine->contentModel()->contentItemAt(i))
            openItem(item->url());
    });

    // The contents are read in the background; they may be done already.
    QHelpContentModel* model = engine->contentModel();
    connect(model, &QHelpContentModel::contentsCreated, this, [this] { OnContentsCreated(); });
    if (!model->isCreatingContents() && model->rowCount() > 0) OnContentsCreated();
}

HelpWindow::~HelpWindow() {
    // The pages and the tree go first: none of them may reach this window or
    // the engine while the rest of it is taken down.
    const auto children = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) delete child;
}

void HelpWindow::ShowContents() {
    ShowPage(QString());
}

void HelpWindow::ShowPage(const QString& fileName) {
    show();
    raise();
    activateWindow();
    pageWanted = true;
    wantedPage = fileName;
    if (contentsReady) OpenWantedPage();
}

void HelpWindow::OnContentsCreated() {
    if (engine->contentModel()->rowCount() == 0) return;
    contentsReady = true;
    contents->expandAll();
    if (pageWanted) OpenWantedPage();
}

void HelpWindow::OpenWantedPage() {
    if (!contentsReady) return;
    pageWanted = false;
    const QHelpContentItem* first =
        engine->contentModel()->contentItemAt(engine->contentModel()->index(0, 0));
    // Pages lie side by side in one folder, so the name is taken beside the first page.
    const QUrl page =
        first && !wantedPage.isEmpty() ? first->url().resolved(QUrl(wantedPage)) : QUrl();
    if (page.isValid() && !engine->fileData(page).isEmpty()) {
        browser->setSource(page);
    } else {
        OpenFirstPage();
    }
}

void HelpWindow::OpenFirstPage() {
    if (!contentsReady) return;
    QHelpContentModel* model = engine->contentModel();
    const QModelIndex first = model->index(0, 0);
    const QHelpContentItem* item = model->contentItemAt(first);
    if (!item) return;
    browser->setSource(item->url());
    contents->setCurrentIndex(first);
}

void HelpWindow::SelectPageInContents(const QUrl& url) {
    QUrl page = url;
    page.setFragment({});
    const QModelIndex index = contents->indexOf(page);
    if (index.isValid()) contents->setCurrentIndex(index);
}

}  // namespace tilvane::ui
