#pragma once

#include <string>

#include "core/bitmap_import.h"
#include "ui/platform/modal_dialog.h"

class QScrollArea;

namespace tilvane::ui {

class PixelPreview;

// Shows a bitmap one screen pixel per bitmap pixel under the grid of the sprites it would be
// cut into, scrolled when it is larger than the window. Resizable; closes with the close box
// or Escape.
class PreviewDialog : public ModalDialog {
    Q_OBJECT
  public:
    static constexpr int kPreviewId = 1003;

    // multiple: the grid of every whole sprite; otherwise the outline of the first. No grid
    // when the sprite width or height is not above 0. bitmap must outlive the dialog; the
    // caption is the name of its file.
    PreviewDialog(const IndexedBitmap& bitmap, std::string fileName, int spriteWidth,
                  int spriteHeight, bool multiple, QWidget* parent = nullptr);

    PixelPreview& Preview() { return *preview; }

  protected:
    // Takes the bitmap, the grid and the caption: the bitmap's file name.
    void OnOpen() override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    const IndexedBitmap& bitmap;
    std::string fileName;
    int spriteWidth;
    int spriteHeight;
    bool multiple;
    QScrollArea* scrollArea = nullptr;
    PixelPreview* preview = nullptr;
};

}  // namespace tilvane::ui
