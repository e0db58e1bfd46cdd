/*
 * Converts '|'-separated filter text into the name filters Qt's file dialogs take, and completes
 * file names typed without an extension.
 */
#include "ui/platform/file_filter.h"

#include <QRegularExpression>

namespace tilvane::ui {

QStringList ToQtNameFilters(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    static const QRegularExpression shownPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    QStringList result;
    // Parts are taken two at a time, and a last part without a partner is skipped. "Bitmap
    // (*.bmp)|*.bmp||" splits into four parts, the last two empty, so the second pass stops at the
    // break.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        const QString patternText = parts[i + 1].trimmed();
        if (description.isEmpty() || patternText.isEmpty()) break;
        QStringList patterns = patternText.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            pattern = pattern.trimmed();
            if (pattern == QStringLiteral("*.*")) pattern = QStringLiteral("*");
        }
        description.remove(shownPatterns);
        result.append(description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                      QLatin1Char(')'));
    }
    return result;
}

std::string AppendDefaultExtension(const std::string& path, const std::string& extension) {
    if (extension.empty()) return path;
    const std::size_t slash = path.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    if (nameStart >= path.size()) return path;
    // The search starts at the file name, so a dot in a directory doesn't count: "/a.b/pic" with
    // "bmp" becomes "/a.b/pic.bmp".
    if (path.find('.', nameStart) != std::string::npos) return path;
    return path + "." + extension;
}

}  // namespace tilvane::ui
