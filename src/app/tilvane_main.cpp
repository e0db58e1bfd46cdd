#include <QApplication>

#include "ui/main_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    tilvane::ui::MainWindow window;
    return window.exec() == QDialog::Accepted ? 0 : 0;
}
