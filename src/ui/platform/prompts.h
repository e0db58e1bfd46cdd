#pragma once

#include <QColor>
#include <optional>
#include <string>

#include "core/message.h"

class QWidget;

namespace tilvane::ui {

// What a file dialog is asked for.
struct FileRequest {
    bool save = false;             // false: open
    std::string defaultExtension;  // without the dot; added when the chosen name has none
    std::string initialName;       // file name or path shown at first; may be empty
    // Pairs of description and patterns, each part ended by '|', the list by one more '|':
    // "Bitmap (*.bmp)|*.bmp|All Files (*.*)|*.*||". Several patterns are separated by ';'.
    std::string filter;
    bool mustExist = false;  // open: only an existing file is accepted
};

// The modal questions and choosers of the program. Saving never asks before replacing a file.
// Every call blocks until the user answers; owner may be nullptr.
class Prompts {
  public:
    virtual ~Prompts() = default;

    // A message box with an OK button, the message's text, title and icon.
    virtual void ShowMessage(QWidget* owner, const Message& message) = 0;
    // A message box with Yes and No buttons; true for Yes.
    virtual bool AskYesNo(QWidget* owner, const Message& message) = 0;
    // The chosen path, with the default extension added; nothing when cancelled.
    virtual std::optional<std::string> ChooseFile(QWidget* owner, const FileRequest& request) = 0;
    // Starts from initial (24-bit); the chosen colour, or nothing when cancelled.
    virtual std::optional<QColor> ChooseColour(QWidget* owner, QColor initial) = 0;
    // Opens at initialFolder (when it exists); the chosen folder's path ending in the path
    // separator, or nothing when cancelled.
    virtual std::optional<std::string> ChooseFolder(QWidget* owner, const std::string& title,
                                                    const std::string& initialFolder) = 0;
};

}  // namespace tilvane::ui
