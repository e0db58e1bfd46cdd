#pragma once

#include <memory>

#include "ui/platform/prompts.h"

class QFileDialog;
class QMessageBox;

namespace tilvane::ui {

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
