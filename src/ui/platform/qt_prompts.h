#pragma once

#include <memory>

#include "ui/platform/prompts.h"

class QFileDialog;
class QFontMetrics;
class QMessageBox;
class QScreen;
class QString;

namespace tilvane::ui {

// A message's text as a message box shows it: each line wider than width broken at spaces
// into lines of about equal width, so the box never breaks one itself.
QString WrapMessageText(const QString& text, const QFontMetrics& metrics, int width);
// The widest line a message box on that screen shows without breaking it.
int MessageLineWidth(const QScreen* screen);

// Prompts as real Qt dialogs.
class QtPrompts : public Prompts {
  public:
    void ShowMessage(QWidget* owner, const Message& message) override;
    bool AskYesNo(QWidget* owner, const Message& message) override;
    std::optional<std::string> ChooseFile(QWidget* owner, const FileRequest& request) override;
    std::optional<QColor> ChooseColour(QWidget* owner, QColor initial) override;
    std::optional<std::string> ChooseFolder(QWidget* owner, const std::string& title,
                                            const std::string& initialFolder) override;

    // The message box ShowMessage (yesNo false) or AskYesNo (true) shows, not yet shown.
    static std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* owner, const Message& message,
                                                       bool yesNo);
    // The file dialog ChooseFile shows, not yet shown.
    static std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* owner, const FileRequest& request);
};

}  // namespace tilvane::ui
