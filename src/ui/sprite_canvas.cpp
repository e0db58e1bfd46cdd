#include "ui/sprite_canvas.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace tilvane::ui {

const QRgb SpriteCanvas::kGridColour = qRgb(128, 128, 128);
const QRgb SpriteCanvas::kCentreLineColour = qRgb(200, 200, 200);

SpriteCanvas::SpriteCanvas(EditBuffer& buffer, QWidget* parent) : QWidget(parent), buffer(buffer) {
    // Moves with no button held end strokes and commit shapes.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    buffer.SetObserver(this);
    RepaintAll();
}

SpriteCanvas::~SpriteCanvas() { buffer.SetObserver(nullptr); }

QRgb SpriteCanvas::CellColour(int value) const {
    const int size = buffer.PaletteSize();
    auto screen = [&](int index) {
        const ScreenColour c = ToScreenColour(buffer.Palette()[static_cast<size_t>(index)]);
        return qRgb(c.red, c.green, c.blue);
    };
    if (value >= 0 && value < size) return screen(value);
    // The selection marker is pixel XOR palette size: show that pixel's colour
    // with every component moved half the range away, which always differs.
    const int base = value ^ size;
    if (base >= 0 && base < size) return screen(base) ^ 0x00808080u;
    return qRgb(255, 0, 255);
}

void SpriteCanvas::RepaintAll() {
    const int side = std::max(buffer.Width(), buffer.Height());
    cellSize = std::max(1, kViewSide / side);
    const QSize size(buffer.Width() * cellSize, buffer.Height() * cellSize);
    if (backing.size() != size) backing = QImage(size, QImage::Format_RGB32);
    setFixedSize(size);
    RenderGrid();
    RenderCells(true);
    update();
}

void SpriteCanvas::RepaintCells() {
    RenderCells(false);
    update();
}

void SpriteCanvas::ShowMessage(const Message& message) {
    if (messageShower) messageShower(message);
}

void SpriteCanvas::RenderGrid() {
    backing.fill(Qt::black);
    const int w = buffer.Width();
    const int h = buffer.Height();
    // Each line stops one pixel short of its end point, and the last line of
    // each direction falls just outside the view.
    for (int i = 0; i <= w; ++i) {
        const int x = i * cellSize;
        if (x >= backing.width()) continue;
        const QRgb colour = i == w / 2 ? kCentreLineColour : kGridColour;
        for (int y = 0; y < h * cellSize; ++y) backing.setPixel(x, y, colour);
    }
    for (int j = 0; j <= h; ++j) {
        const int y = j * cellSize;
        if (y >= backing.height()) continue;
        const QRgb colour = j == h / 2 ? kCentreLineColour : kGridColour;
        auto* line = reinterpret_cast<QRgb*>(backing.scanLine(y));
        std::fill(line, line + w * cellSize, colour);
    }
    shown.assign(static_cast<size_t>(w * h), 0);
}

void SpriteCanvas::RenderCells(bool all) {
    const int w = buffer.Width();
    const int h = buffer.Height();
    if (shown.size() != static_cast<size_t>(w * h)) {
        RepaintAll();
        return;
    }
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            const QRgb colour = CellColour(buffer.VisiblePixel(i, j));
            QRgb& was = shown[static_cast<size_t>(i + j * w)];
            if (!all && was == colour) continue;
            was = colour;
            FillCell(i, j, colour);
        }
    }
}

void SpriteCanvas::FillCell(int column, int row, QRgb colour) {
    // cellSize - 1 pixels square: the grid lines between cells stay.
    const int left = column * cellSize + 1;
    const int top = row * cellSize + 1;
    for (int y = top; y < top + cellSize - 1; ++y) {
        auto* line = reinterpret_cast<QRgb*>(backing.scanLine(y));
        std::fill(line + left, line + left + cellSize - 1, colour);
    }
}

void SpriteCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, backing);
}

void SpriteCanvas::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (!rect().contains(p)) return;
    const int column = p.x() / cellSize;
    const int row = p.y() / cellSize;
    if (event->button() == Qt::LeftButton) {
        buffer.PressAt(column, row, buffer.Foreground());
    } else if (event->button() == Qt::RightButton) {
        if (buffer.Tool() == ToolMode::CopyPaste) {
            if (menuRunner) {
                const int id = menuRunner(buffer.PopupMenuContent(), mapToGlobal(p));
                if (id != 0) buffer.RunMenuCommand(id);
            }
        } else {
            buffer.PressAt(column, row, buffer.Background());
        }
    }
}

void SpriteCanvas::mouseMoveEvent(QMouseEvent* event) {
    // While a button is held Qt keeps sending moves from outside the widget;
    // the canvas only sees the pointer while it is over the view.
    const QPoint p = event->position().toPoint();
    if (!rect().contains(p)) return;
    buffer.PointerMoved(p.x() / cellSize, p.y() / cellSize, event->buttons() & Qt::LeftButton,
                        event->buttons() & Qt::RightButton);
}

}  // namespace tilvane::ui
