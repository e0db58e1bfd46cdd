/*
 * Draws the map overview and turns mouse input into moves of the visible part. The position itself
 * lives in the model: presses, drags and nudges go into it, and its report callback leads back to
 * Report, which repaints and posts the new cell to the notify target.
 */
#include "ui/map_position_view.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/platform/posted_message.h"

namespace tilvane::ui {

MapPositionView::MapPositionView(QWidget* parent) : QWidget(parent) {
    // paintEvent fills the whole view, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    model.SetReport([this](int x, int y) { Report(x, y); });
    setFixedSize(model.PixelWidth(), model.PixelHeight());
}

void MapPositionView::SetNotifyTarget(QObject* target, std::function<void(int, int)> handler) {
    notifyTarget = target;
    notifyHandler = std::move(handler);
}

void MapPositionView::SetGeometry(int mapWidth, int mapHeight, int visibleWidth,
                                  int visibleHeight) {
    model.SetGeometry(mapWidth, mapHeight, visibleWidth, visibleHeight);
    setFixedSize(model.PixelWidth(), model.PixelHeight());
    update();
}

void MapPositionView::Nudge(int dx, int dy) {
    model.Nudge(dx, dy);
}

void MapPositionView::MoveView(int x, int y) {
    model.MoveView(x, y);
}

void MapPositionView::Report(int x, int y) {
    update();
    if (!notifyTarget || !notifyHandler) return;
    // The handler is copied into the message, so a later SetNotifyTarget does not change a move
    // already posted.
    PostMessage(notifyTarget, [handler = notifyHandler, x, y] { handler(x, y); });
}

void MapPositionView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const PositionRect white = model.WhiteRect();
    // right and bottom are exclusive: left 4 and right 10 give a width of 6.
    painter.fillRect(
        QRect(white.left, white.top, white.right - white.left, white.bottom - white.top),
        Qt::white);
}

void MapPositionView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint p = event->position().toPoint();
    model.Press(p.x(), p.y());
}

void MapPositionView::mouseMoveEvent(QMouseEvent* event) {
    // Qt sends moves from outside the view while the button is held; the view, like the
    // canvas, only follows the pointer over itself.
    const QPoint p = event->position().toPoint();
    if (!rect().contains(p)) return;
    // A move event has no button of its own, so the held buttons are tested instead.
    model.Drag(p.x(), p.y(), event->buttons() & Qt::LeftButton);
}

}  // namespace tilvane::ui
