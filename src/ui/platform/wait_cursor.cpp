/*
 * Pushes the wait cursor onto Qt's application-wide override stack and pops it on destruction.
 */
#include "ui/platform/wait_cursor.h"

#include <QApplication>
#include <QCursor>

namespace tilvane::ui {

WaitCursor::WaitCursor() {
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

WaitCursor::~WaitCursor() {
    QApplication::restoreOverrideCursor();
}

}  // namespace tilvane::ui
