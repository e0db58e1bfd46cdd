#include "ui/platform/qt_prompts.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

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

}  // namespace

std::unique_ptr<QMessageBox> QtPrompts::MakeMessageBox(QWidget* owner, const Message& message,
                                                       bool yesNo) {
    auto box = std::make_unique<QMessageBox>(
        IconOf(message.icon), QString::fromStdString(message.title),
        QString::fromStdString(message.text),
        yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, owner);
    box->setTextFormat(Qt::PlainText);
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
