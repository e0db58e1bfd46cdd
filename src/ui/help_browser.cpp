#include "ui/help_browser.h"

#include <QHelpEngineCore>

namespace tilvane::ui {

namespace {

constexpr char kHelpScheme[] = "qthelp";

}  // namespace

HelpBrowser::HelpBrowser(const QHelpEngineCore& engine, QWidget* parent)
    : QTextBrowser(parent), engine(engine) {
    // Every page lives inside the help file; a link elsewhere is not followed.
    setOpenExternalLinks(false);
}

QVariant HelpBrowser::loadResource(int /*type*/, const QUrl& name) {
    // The document resolves names against its page before asking; this is for
    // a name that still comes relative.
    const QUrl url = name.isRelative() ? document()->baseUrl().resolved(name) : name;
    if (url.scheme() != QLatin1String(kHelpScheme)) return {};
    const QByteArray data = engine.fileData(url);
    if (data.isEmpty()) return {};
    return data;
}

}  // namespace tilvane::ui
