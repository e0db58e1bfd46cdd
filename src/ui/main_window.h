#pragma once

#include <QDialog>

namespace tilvane::ui {

// The editor's main window.
class MainWindow : public QDialog {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
};

}  // namespace tilvane::ui
