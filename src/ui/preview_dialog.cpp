/*
 * Builds a dialog whose scroll area holds a pixel view, then copies an indexed bitmap into that
 * view when the dialog opens. The constructor stores the inputs and places the widgets; OnOpen
 * sizes the view, sets the grid and looks up each pixel's index in the palette. Later resizes only
 * refit the scroll area.
 */
#include "ui/preview_dialog.h"

#include <QResizeEvent>
#include <QScrollArea>
#include <utility>
#include <vector>

#include "ui/pixel_preview.h"
#include "ui/platform/wait_cursor.h"

namespace tilvane::ui {

namespace {

ControlTable PreviewTable() {
    ControlTable t;
    t.width = 272;
    t.height = 222;
    t.resizable = true;
    t.rows = {
        {PreviewDialog::kPreviewId, ControlKind::Frame, "", {0, 0, 272, 222}},
    };
    return t;
}

}  // namespace

PreviewDialog::PreviewDialog(const IndexedBitmap& bitmap, std::string fileName, int spriteWidth,
                             int spriteHeight, bool multiple, QWidget* parent)
    : ModalDialog(PreviewTable(), parent),
      bitmap(bitmap),
      fileName(std::move(fileName)),
      spriteWidth(spriteWidth),
      spriteHeight(spriteHeight),
      multiple(multiple) {
    preview = new PixelPreview;
    scrollArea = new QScrollArea;
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scrollArea->setWidget(preview);
    Controls().PlaceView(kPreviewId, scrollArea);
    scrollArea->setGeometry(rect());
}

void PreviewDialog::OnOpen() {
    setWindowTitle(QString::fromStdString(fileName));
    const WaitCursor wait;  // a large bitmap takes a moment
    const int width = bitmap.BitmapWidth();
    const int height = bitmap.BitmapHeight();
    preview->SetSize(width, height);
    preview->SetGrid(spriteWidth, spriteHeight, multiple);
    const std::vector<BitmapColour> palette = bitmap.CopyPalette();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto index = static_cast<size_t>(bitmap.BitmapPixel(x, y));
            // An index past the palette's end takes a default BitmapColour instead of reading out
            // of bounds; a negative one would turn into a huge size_t and end up there too.
            const BitmapColour c = index < palette.size() ? palette[index] : BitmapColour{};
            preview->SetPixel(x, y,
                              {static_cast<uint8_t>(c.red), static_cast<uint8_t>(c.green),
                               static_cast<uint8_t>(c.blue)});
        }
    }
    // The view takes this size itself when first painted; the scroll area needs it before,
    // and a view of no size would never be painted at all.
    preview->resize(preview->ImageWidth(), preview->ImageHeight());
    // Unlike update, repaint does not wait for the event loop, so the drawing of a visible view
    // also falls under the wait cursor.
    preview->repaint();
}

void PreviewDialog::resizeEvent(QResizeEvent* event) {
    ModalDialog::resizeEvent(event);
    // Null until the constructor body creates it, so an earlier resize has nothing to fit.
    if (scrollArea) scrollArea->setGeometry(rect());
}

}  // namespace tilvane::ui
