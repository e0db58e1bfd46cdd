#include "ui/main_window.h"

namespace tilvane::ui {

MainWindow::MainWindow(QWidget* parent) : QDialog(parent) { setWindowTitle("Tilvane Tool"); }

}  // namespace tilvane::ui
