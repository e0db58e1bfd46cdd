/*
 * Pairs a left press with its release through the pressed flag and leaves other mouse input to
 * QLabel.
 */
#include "ui/platform/static_control.h"

#include <QMouseEvent>

namespace tilvane::ui {

StaticControl::StaticControl(QWidget* parent) : QLabel(parent) {}

void StaticControl::mousePressEvent(QMouseEvent* event) {
    if (sendsClicks && event->button() == Qt::LeftButton) {
        pressed = true;
        event->accept();
        return;
    }
    QLabel::mousePressEvent(event);
}

void StaticControl::mouseReleaseEvent(QMouseEvent* event) {
    if (sendsClicks && event->button() == Qt::LeftButton && pressed) {
        pressed = false;
        event->accept();
        // Qt sends the release here even when the pointer has left the label; letting go outside
        // drops the click.
        if (rect().contains(event->position().toPoint())) emit clicked();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

}  // namespace tilvane::ui
