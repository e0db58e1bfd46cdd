#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <deque>
#include <functional>

namespace tilvane::testing {

// Runs modal dialogs without an event loop of their own: each run shows the dialog, makes it
// the active window, hands it to the next queued action and returns the result the action
// left (Rejected unless it ended the dialog with Accepted). A run with no action queued fails
// the test.
class ScriptedDialogs {
  public:
    std::deque<std::function<void(QDialog&)>> actions;
    int runs = 0;

    int Run(QDialog& dialog) {
        ++runs;
        if (actions.empty()) {
            ADD_FAILURE() << "unexpected modal dialog " << dialog.windowTitle().toStdString();
            return QDialog::Rejected;
        }
        const auto action = std::move(actions.front());
        actions.pop_front();
        dialog.show();
        dialog.activateWindow();
        QApplication::processEvents();
        action(dialog);
        const int result = dialog.result();
        dialog.hide();
        return result;
    }
};

}  // namespace tilvane::testing
