#include "ui/platform/qt_prompts.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMessageBox>
#include <QScreen>
#include <algorithm>

#include "ui/platform/file_filter.h"

namespace tilvane::ui {

namespace {

QMessageBox::Icon IconOf(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Error:
            return QMessageBox::Critical;
        case MessageIcon::Warning:
            return QMessageBox::Warning;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::Notice:
            return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

// A message box grows to half the screen's width, at most 500 pixels with its icon and margins
// (about 75 of them in Fusion), then breaks lines itself where the width runs out, often
// leaving one word on a line of its own. Lines are kept within that, less this allowance.
constexpr int kMessageBoxWidestPixels = 500;
constexpr int kMessageBoxFramePixels = 100;

// Words joined into lines no wider than width, each line taking as many as fit.
QStringList FillLines(const QStringList& words, const QFontMetrics& metrics, int width) {
    QStringList lines;
    QString line;
    for (const QString& word : words) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    lines << line;
    return lines;
}

// One line of a message broken at spaces into as few lines of about equal width as fit the
// width: a sentence too long for one line becomes two halves, not a line and a word.
QString BalancedLines(const QString& line, const QFontMetrics& metrics, int width) {
    const int total = metrics.horizontalAdvance(line);
    if (total <= width) return line;
    const QStringList words = line.split(QLatin1Char(' '));
    const int count = FillLines(words, metrics, width).size();
    for (int narrower = total / count; narrower < width; narrower += 2) {
        const QStringList lines = FillLines(words, metrics, narrower);
        if (lines.size() <= count) return lines.join(QLatin1Char('\n'));
    }
    return FillLines(words, metrics, width).join(QLatin1Char('\n'));
}

}  // namespace

int MessageLineWidth(const QScreen* screen) {
    const int screenWidth = screen ? screen->availableGeometry().width() : 0;
    const int boxWidth = screenWidth > 0 ? std::min(screenWidth / 2, kMessageBoxWidestPixels)
                                         : kMessageBoxWidestPixels;
    return std::max(boxWidth - kMessageBoxFramePixels, kMessageBoxFramePixels);
}

QString WrapMessageText(const QString& text, const QFontMetrics& metrics, int width) {
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) line = BalancedLines(line, metrics, width);
    return lines.join(QLatin1Char('\n'));
}

std::unique_ptr<QMessageBox> QtPrompts::MakeMessageBox(QWidget* owner, const Message& message,
                                                       bool yesNo) {
    auto box = std::make_unique<QMessageBox>(
        IconOf(message.icon), QString::fromStdString(message.title),
        QString::fromStdString(message.text),
        yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, owner);
    box->setTextFormat(Qt::PlainText);
    box->setText(
        WrapMessageText(box->text(), QFontMetrics(box->font()), MessageLineWidth(box->screen())));
    box->setDefaultButton(yesNo ? QMessageBox::Yes : QMessageBox::Ok);
    if (yesNo) box->setEscapeButton(QMessageBox::No);
    return box;
}

void QtPrompts::ShowMessage(QWidget* owner, const Message& message) {
    MakeMessageBox(owner, message, false)->exec();
}

bool QtPrompts::AskYesNo(QWidget* owner, const Message& message) {
    return MakeMessageBox(owner, message, true)->exec() == QMessageBox::Yes;
}

std::unique_ptr<QFileDialog> QtPrompts::MakeFileDialog(QWidget* owner, const FileRequest& request) {
    // A file path as directory opens its folder with the file selected.
    auto dialog = std::make_unique<QFileDialog>(owner, QString(),
                                                QString::fromStdString(request.initialName));
    dialog->setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(!request.save && request.mustExist ? QFileDialog::ExistingFile
                                                           : QFileDialog::AnyFile);
    if (request.save) dialog->setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = ToQtNameFilters(request.filter);
    if (!filters.isEmpty()) dialog->setNameFilters(filters);
    dialog->setDefaultSuffix(QString::fromStdString(request.defaultExtension));
    return dialog;
}

std::optional<std::string> QtPrompts::ChooseFile(QWidget* owner, const FileRequest& request) {
    const std::unique_ptr<QFileDialog> dialog = MakeFileDialog(owner, request);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    const std::string chosen = dialog->selectedFiles().first().toStdString();
    // A native dialog may skip the default suffix; an existing file is taken as it is.
    if (!request.save && QFileInfo::exists(QString::fromStdString(chosen))) return chosen;
    return AppendDefaultExtension(chosen, request.defaultExtension);
}

std::optional<QColor> QtPrompts::ChooseColour(QWidget* owner, QColor initial) {
    const QColor chosen = QColorDialog::getColor(initial, owner);
    if (!chosen.isValid()) return std::nullopt;
    return chosen;
}

std::optional<std::string> QtPrompts::ChooseFolder(QWidget* owner, const std::string& title,
                                                   const std::string& initialFolder) {
    const QString chosen = QFileDialog::getExistingDirectory(owner, QString::fromStdString(title),
                                                             QString::fromStdString(initialFolder));
    if (chosen.isEmpty()) return std::nullopt;
    QString path = QDir::toNativeSeparators(chosen);
    if (!path.endsWith(QDir::separator())) path += QDir::separator();
    return path.toStdString();
}

}  // namespace tilvane::ui
