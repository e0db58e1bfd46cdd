#pragma once

#include <optional>
#include <string>

#include "core/bitmap_import.h"
#include "ui/platform/modal_dialog.h"

namespace tilvane::ui {

// Asks for a bitmap file (BMP or PNG) and how to cut it into sprites, and shows the file's
// figures. One object serves every import of a run: the file, the settings and the bitmap read
// carry over.
class ImportDialog : public ModalDialog {
    Q_OBJECT
  public:
    static constexpr int kFileEdit = 1039;
    static constexpr int kSelectFileButton = 1040;
    static constexpr int kMultipleCheck = 1041;
    static constexpr int kSpriteSizeList = 1042;
    static constexpr int kPaletteCheck = 1043;
    static constexpr int kPaletteSizeEdit = 1044;
    static constexpr int kWidthEdit = 1045;
    static constexpr int kHeightEdit = 1046;
    static constexpr int kAcrossEdit = 1047;
    static constexpr int kInsertCheck = 1048;
    static constexpr int kDownEdit = 1050;
    static constexpr int kTotalEdit = 1051;
    static constexpr int kIntoPaletteEdit = 1052;
    static constexpr int kIntoPaletteSpin = 1053;
    static constexpr int kShowPreviewButton = 3;

    explicit ImportDialog(QWidget* parent = nullptr);

    // Set before each opening: Into Palette is offered only for a 16-colour sprite set.
    void SetSixteenColourMode(bool on) { sixteenColourMode = on; }

    // The choices as last read from the controls; the sprite size follows the list's row.
    const ImportSettings& Settings() const { return settings; }
    const ImportFigures& Figures() const { return figures; }
    const std::string& ImportFileName() const { return importFileName; }
    // The bitmap read from the file named; null when none was chosen or it was refused.
    const IndexedBitmap* Bitmap() const { return bitmap ? &*bitmap : nullptr; }

    // The Select File button: asks for a file and reads it.
    void SelectFile();
    // The Show Preview button: the bitmap with the grid of the sprites it would give.
    void ShowPreview();

  protected:
    void OnOpen() override;
    void OnOk() override;

  private:
    void ChangeSpriteSize();
    // Figures for the bitmap read and the sprite size, shown in the File Info edits.
    void UpdateInfo();
    void ShowFigures();
    void EnableBitmapButtons(bool on);

    std::string importFileName;
    ImportSettings settings;
    ImportFigures figures;
    bool sixteenColourMode = true;
    std::optional<DecodedBitmap> bitmap;
};

}  // namespace tilvane::ui
