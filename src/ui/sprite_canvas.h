#pragma once

#include <QImage>
#include <QWidget>

#include <functional>
#include <vector>

#include "core/edit_buffer.h"
#include "core/menu_content.h"

namespace tilvane::ui {

// The zoomed view of the edit buffer: cells on a black grid, mouse input turned
// into cell presses and moves, and the Copy/Paste popup.
class SpriteCanvas : public QWidget, public EditBufferObserver {
    Q_OBJECT
public:
    // Shows a popup at a global position and returns the chosen command id, or 0.
    using MenuRunner = std::function<int(const MenuContent&, const QPoint&)>;
    using MessageShower = std::function<void(const Message&)>;

    static constexpr int kViewSide = 256;
    static const QRgb kGridColour;
    static const QRgb kCentreLineColour;

    explicit SpriteCanvas(EditBuffer& buffer, QWidget* parent = nullptr);
    ~SpriteCanvas() override;

    void SetMenuRunner(MenuRunner runner) { menuRunner = std::move(runner); }
    void SetMessageShower(MessageShower shower) { messageShower = std::move(shower); }

    int CellSize() const { return cellSize; }
    // The screen colour a cell value is drawn in: its palette entry, or for a
    // value outside the palette (the selection marker) a colour that stands
    // out from the cell's own.
    QRgb CellColour(int value) const;

    void RepaintCells() override;
    void RepaintAll() override;
    void ShowMessage(const Message& message) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void RenderGrid();
    void RenderCells(bool all);
    void FillCell(int column, int row, QRgb colour);

    EditBuffer& buffer;
    MenuRunner menuRunner;
    MessageShower messageShower;
    int cellSize = 32;
    QImage backing;
    // What each cell shows in the backing image, so a repaint touches only the
    // cells that changed.
    std::vector<QRgb> shown;
};

}  // namespace tilvane::ui
