#include <QApplication>

#include "ui/main_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("tilvane");
    tilvane::ui::MainWindow window;
    window.Run();
    return 0;
}
