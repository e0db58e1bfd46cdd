/*
 * Builds the import dialog and runs it: a bitmap file is chosen and decoded, and the settings and
 * size figures beside it follow. Controls are bound to the settings once, in the constructor;
 * after that, handlers call Exchange().Read() to take in what the user typed and
 * Exchange().Write() to show what the code changed. SelectFile replaces the bitmap, and
 * ChangeSpriteSize replaces the sprite width and height. Both lead to UpdateInfo when there is
 * something to compute, and OK and Show Preview are enabled only while a bitmap is held.
 */
#include "ui/import_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <algorithm>
#include <utility>

#include "core/colour.h"
#include "core/sprite_shape.h"
#include "formats/indexed_image.h"
#include "ui/platform/platform_services.h"
#include "ui/platform/prompts.h"
#include "ui/platform/spin.h"
#include "ui/preview_dialog.h"
#include "ui/shape_labels.h"

namespace tilvane::ui {

namespace {

// Pairs of label and pattern separated by bars, closed by a double bar. The pattern only narrows
// what the file prompt lists, as a file picked under "All Files" is read by its contents too.
constexpr const char* kBitmapFilter =
    "Images (*.bmp *.png)|*.bmp;*.png|Windows Bitmap (*.bmp)|*.bmp|PNG Image (*.png)|*.png|"
    "All Files (*.*)|*.*||";

// Rows of the two side-by-side groups share their lines.
constexpr int kFirstRow = 60;
constexpr int kRowPitch = 19;
constexpr int kRowHeight = 14;

// Top of row n in dialog units. Row(0) is 60 and Row(5) is 60 + 5 * 19 = 155; a control 14 high
// there ends at 169, inside the group boxes, which end at 46 + 131 = 177. A seventh row would
// start at 174 and overrun them.
constexpr int Row(int n) {
    return kFirstRow + n * kRowPitch;
}

ControlTable ImportTable() {
    using K = ControlKind;
    using D = ImportDialog;
    ControlTable t;
    t.caption = "Tilvane Tool - Import";
    t.width = 277;
    t.height = 210;
    // clang-format off
    t.rows = {
        {kNoId, K::GroupBox, "File", {7, 5, 263, 36}},
        {D::kFileEdit, K::Edit, "", {15, 19, 186, kRowHeight}, kReadOnly},
        {D::kSelectFileButton, K::Button, "Select File...", {207, 19, 55, kRowHeight}},

        {kNoId, K::GroupBox, "Import Settings", {7, 46, 145, 131}},
        {D::kMultipleCheck, K::CheckBox, "Import Multiple Sprites", {15, Row(0), 131, kRowHeight}},
        {kNoId, K::Label, "Sprite Size", {15, Row(1), 46, kRowHeight}},
        {D::kSpriteSizeList, K::DropDownList, "", {64, Row(1), 64, 150}, kNoStyle, ShapeLabels()},
        {D::kPaletteCheck, K::CheckBox, "Import Palette", {15, Row(2), 131, kRowHeight}},
        {kNoId, K::Label, "Into Palette", {15, Row(3), 46, kRowHeight}},
        // Edit and spin meet on a multiple of 4 units, which is a whole pixel at any font.
        {D::kIntoPaletteEdit, K::Edit, "", {64, Row(3), 28, kRowHeight}, kDigitsOnly},
        {D::kIntoPaletteSpin, K::Spin, "", {92, Row(3), 12, kRowHeight}, kArrowKeys, {},
         D::kIntoPaletteEdit},
        {D::kInsertCheck, K::CheckBox, "Insert in front of current tile",
         {15, Row(4), 131, kRowHeight}},

        {kNoId, K::GroupBox, "File Info", {158, 46, 112, 131}},
        {kNoId, K::Label, "Palette Size", {166, Row(0), 56, kRowHeight}},
        {D::kPaletteSizeEdit, K::Edit, "", {224, Row(0), 38, kRowHeight}, kReadOnly},
        {kNoId, K::Label, "Width", {166, Row(1), 56, kRowHeight}},
        {D::kWidthEdit, K::Edit, "", {224, Row(1), 38, kRowHeight}, kReadOnly},
        {kNoId, K::Label, "Height", {166, Row(2), 56, kRowHeight}},
        {D::kHeightEdit, K::Edit, "", {224, Row(2), 38, kRowHeight}, kReadOnly},
        {kNoId, K::Label, "Sprites across", {166, Row(3), 56, kRowHeight}},
        {D::kAcrossEdit, K::Edit, "", {224, Row(3), 38, kRowHeight}, kReadOnly},
        {kNoId, K::Label, "Sprites down", {166, Row(4), 56, kRowHeight}},
        {D::kDownEdit, K::Edit, "", {224, Row(4), 38, kRowHeight}, kReadOnly},
        {kNoId, K::Label, "Totals", {166, Row(5), 56, kRowHeight}},
        {D::kTotalEdit, K::Edit, "", {224, Row(5), 38, kRowHeight}, kReadOnly},

        {D::kShowPreviewButton, K::Button, "Show Preview", {7, 187, 62, 15}},
        {kIdCancel, K::Button, "Cancel", {162, 187, 52, 15}},
        {kIdOk, K::DefaultButton, "OK", {218, 187, 52, 15}, kDisabled},
    };
    // clang-format on
    return t;
}

}  // namespace

// The order of the bindings matters: a read stops at the first value it refuses, so the sprite
// size list has to be bound before the Into Palette number for ChangeSpriteSize to get the new row
// even when that number is bad.
ImportDialog::ImportDialog(QWidget* parent) : ModalDialog(ImportTable(), parent) {
    DataExchange& x = Exchange();
    const DialogControls& c = Controls();
    x.BindText(c.Edit(kFileEdit), importFileName);
    x.BindCheck(c.CheckBox(kMultipleCheck), settings.importMultiple);
    x.BindListIndex(c.List(kSpriteSizeList), settings.spriteSizeIndex);
    x.BindCheck(c.CheckBox(kPaletteCheck), settings.importPalette);
    x.BindNumber(c.Edit(kIntoPaletteEdit), settings.intoPalette, 0, kBankCount - 1);
    x.BindCheck(c.CheckBox(kInsertCheck), settings.insertInFront);

    OnClicked(kSelectFileButton, [this] { SelectFile(); });
    OnClicked(kShowPreviewButton, [this] { ShowPreview(); });
    OnChanged(kSpriteSizeList, [this] { ChangeSpriteSize(); });
}

// Shows the state kept from the previous opening, so a file read earlier can be imported again
// without selecting it. The spin gets the same limits as the bound number, so its arrows cannot
// reach a value that the read would refuse.
void ImportDialog::OnOpen() {
    Controls().SpinControl(kIntoPaletteSpin)->SetRange(0, kBankCount - 1);
    Exchange().Write();
    ShowFigures();
    EnableBitmapButtons(bitmap.has_value());
    EnableControl(kIntoPaletteEdit, sixteenColourMode);
    EnableControl(kIntoPaletteSpin, sixteenColourMode);
}

// A refused value keeps the dialog open, so the caller sees Ok only after a complete read.
void ImportDialog::OnOk() {
    if (!Exchange().Read()) return;
    EndDialog(DialogResult::Ok);
}

void ImportDialog::SelectFile() {
    // The read comes first because the write at the end refreshes every bound control; without it,
    // choices made since the last read would be put back to their old values.
    if (!Exchange().Read()) return;
    FileRequest request;
    request.defaultExtension = "bmp";
    request.initialName = importFileName;
    request.filter = kBitmapFilter;
    request.mustExist = true;
    const std::optional<std::string> path = CurrentPrompts().ChooseFile(this, request);
    // Cancelling the prompt keeps the earlier file, its bitmap and its figures.
    if (!path) return;

    importFileName = *path;
    // The file's first bytes tell which reader it needs, whatever its name says.
    IndexedImage image = ReadIndexedImage(importFileName);
    // This also runs for a refused file, where it drops the bitmap of the previous one. Otherwise
    // the old picture could be imported under the new name.
    bitmap = std::move(image.bitmap);
    if (bitmap) {
        EnableBitmapButtons(true);
        UpdateInfo();
    } else {
        // The figures are zeroed by hand here, since UpdateInfo runs only on success. The refused
        // file's name stays and is shown by the write below.
        CurrentPrompts().ShowMessage(this, image.failure);
        EnableBitmapButtons(false);
        figures = {};
        ShowFigures();
    }
    Exchange().Write();
}

void ImportDialog::ShowPreview() {
    // Reading first gives the preview the current state of the Import Multiple check box. The
    // sprite width and height come from the last ChangeSpriteSize, not from this read.
    if (!Exchange().Read() || !bitmap) return;
    PreviewDialog preview(*bitmap, importFileName, settings.importSpriteWidth,
                          settings.importSpriteHeight, settings.importMultiple, this);
    preview.Run();
}

void ImportDialog::ChangeSpriteSize() {
    // A failed check (Into Palette) has shown its message; the list, read before that edit,
    // still gives the new size.
    Exchange().Read();
    // An empty selection has index -1, which becomes 0, so the lookup below stays within the shape
    // table.
    settings.spriteSizeIndex = std::clamp(settings.spriteSizeIndex, 0, kShapeCount - 1);
    const SpriteShape& shape = ShapeAt(settings.spriteSizeIndex);
    settings.importSpriteWidth = shape.width;
    settings.importSpriteHeight = shape.height;
    UpdateInfo();
}

void ImportDialog::UpdateInfo() {
    // A refused file leaves no bitmap: the one read before is no longer the one named.
    figures = bitmap ? ComputeImportFigures(*bitmap, settings.importSpriteWidth,
                                            settings.importSpriteHeight)
                     : ImportFigures{};
    ShowFigures();
}

void ImportDialog::ShowFigures() {
    SetControlText(kPaletteSizeEdit, std::to_string(figures.paletteSize));
    SetControlText(kWidthEdit, std::to_string(figures.width));
    SetControlText(kHeightEdit, std::to_string(figures.height));
    SetControlText(kAcrossEdit, std::to_string(figures.across));
    SetControlText(kDownEdit, std::to_string(figures.down));
    SetControlText(kTotalEdit, std::to_string(figures.total));
}

void ImportDialog::EnableBitmapButtons(bool on) {
    EnableControl(kIdOk, on);
    EnableControl(kShowPreviewButton, on);
}

}  // namespace tilvane::ui
