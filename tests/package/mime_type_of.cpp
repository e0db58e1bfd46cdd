// Prints the MIME type that the shared MIME database gives each file named, one a line, as a
// file manager sees them. Which database is read follows XDG_DATA_DIRS and XDG_DATA_HOME.
#include <QCoreApplication>
#include <QMimeDatabase>
#include <cstdio>

int main(int argc, char** argv) {
    const QCoreApplication app(argc, argv);
    const QMimeDatabase database;
    for (int i = 1; i < argc; ++i) {
        const QString name = database.mimeTypeForFile(QString::fromLocal8Bit(argv[i])).name();
        std::printf("%s\n", name.toLocal8Bit().constData());
    }
    return 0;
}
