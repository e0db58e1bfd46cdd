#include "ui/help_browser.h"

#include <QHelpEngineCore>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>

namespace tilvane::ui {

namespace {

constexpr char kHelpScheme[] = "qthelp";

// The width a page asks for the picture at url, or 0 where it shows it at its own size.
qreal RequestedWidth(const QTextDocument& document, const QUrl& url) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat()) continue;
            const QTextImageFormat image = format.toImageFormat();
            if (document.baseUrl().resolved(QUrl(image.name())) == url && image.width() > 0)
                return image.width();
        }
    }
    return 0;
}

}  // namespace

HelpBrowser::HelpBrowser(const QHelpEngineCore& engine, QWidget* parent)
    : QTextBrowser(parent), engine(engine) {
    // Every page lives inside the help file; a link elsewhere is not followed.
    setOpenExternalLinks(false);
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
    // The document resolves names against its page before asking; this is for
    // a name that still comes relative.
    const QUrl url = name.isRelative() ? document()->baseUrl().resolved(name) : name;
    if (url.scheme() != QLatin1String(kHelpScheme)) return {};
    const QByteArray data = engine.fileData(url);
    if (data.isEmpty()) return {};
    if (type == QTextDocument::ImageResource) {
        // A screenshot shown narrower than its file is scaled here, smoothly and to the
        // screen's own pixels: the page would scale it pixel by pixel, which breaks up text.
        const qreal ratio = devicePixelRatioF();
        const int pixels = qRound(RequestedWidth(*document(), url) * ratio);
        QImage image = pixels > 0 ? QImage::fromData(data) : QImage();
        if (!image.isNull() && pixels < image.width()) {
            image = image.scaledToWidth(pixels, Qt::SmoothTransformation);
            image.setDevicePixelRatio(ratio);
            return image;
        }
    }
    return data;
}

}  // namespace tilvane::ui
