#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "core/map/map_position.h"

namespace tilvane::ui {

// The overview of the whole map in black with the canvas's visible part in white. A left
// click outside the white rectangle moves it there, a drag with the left button moves it
// along; each move is delivered to the notify target after the event that caused it.
class MapPositionView : public QWidget {
    Q_OBJECT
  public:
    explicit MapPositionView(QWidget* parent = nullptr);

    // The handler runs with the new top-left cell, posted to target so it is handled after
    // the current event; nothing is posted while there is no target.
    void SetNotifyTarget(QObject* target, std::function<void(int, int)> handler);

    // See MapPositionModel; the view resizes itself to the overview's pixel size, keeping
    // its top-left corner, and repaints.
    void SetGeometry(int mapWidth, int mapHeight, int visibleWidth, int visibleHeight);
    void Nudge(int dx, int dy);
    // The visible part's top-left cell becomes (x, y), clamped; reported as every move is.
    void MoveView(int x, int y);
    int ViewX() const { return model.viewX; }
    int ViewY() const { return model.viewY; }
    const MapPositionModel& Model() const { return model; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    void Report(int x, int y);

    MapPositionModel model;
    QPointer<QObject> notifyTarget;
    std::function<void(int, int)> notifyHandler;
};

}  // namespace tilvane::ui
