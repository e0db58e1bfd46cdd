/*
 * Edits a table that maps typed characters to tile numbers, working on a copy that the caller
 * collects after OK. The two drop-down lists pick a key and a tile by row, and the buttons turn
 * those rows into table entries. After each change the list of current mappings is rebuilt from
 * the table, so the table is the one source of what is shown. A second copy, taken at
 * construction, is what Cancel puts back.
 */
#include "ui/key_mappings_dialog.h"

#include <QComboBox>
#include <QPainter>

#include "ui/platform/list_box.h"
#include "ui/platform/owner_drawn_list.h"

namespace tilvane::ui {

namespace {

ControlTable KeyMappingsTable() {
    using K = ControlKind;
    using D = KeyMappingsDialog;
    ControlTable t;
    t.caption = "Key To Tile Mappings (for Text mode only)";
    t.width = 242;
    t.height = 126;
    // clang-format off
    t.rows = {
        {kNoId, K::Label, "Current Mappings:", {5, 5, 65, 10}},
        {D::kMappingsList, K::ListBox, "", {5, 15, 105, 105}, kNoSelection},
        {kNoId, K::Label, "Key:", {115, 15, 15, 10}},
        {D::kKeyList, K::DropDownList, "", {135, 15, 40, 185}, kNoStyle, D::KeyItems()},
        {kNoId, K::Label, "Tile:", {177, 15, 14, 10}},
        {D::kTileList, K::OwnerDrawnList, "", {195, 15, 40, 185}, kNoStyle, {}, kNoId,
         D::kTileItemHeight},
        {D::kSetButton, K::Button, "Set", {130, 35, 50, 15}},
        {D::kClearButton, K::Button, "Clear", {185, 35, 50, 15}},
        {D::kSetNextBothButton, K::Button, "Set/Next Both", {130, 55, 50, 15}},
        {D::kSetNextButton, K::Button, "Set/Next", {185, 55, 50, 15}},
        {D::kClearAllButton, K::Button, "Clear All", {185, 75, 50, 15}},
        {kIdOk, K::DefaultButton, "OK", {130, 105, 50, 14}},
        {kIdCancel, K::Button, "Cancel", {185, 105, 50, 14}},
    };
    // clang-format on
    return t;
}

}  // namespace

// Both tables are copied from the parameter, which hides the member of the same name inside the
// initialisers and the body. The images are scaled once here, so painting an item is a plain copy.
KeyMappingsDialog::KeyMappingsDialog(const std::vector<QImage>& images, const KeyMappings& mappings,
                                     QWidget* parent)
    : ModalDialog(KeyMappingsTable(), parent), given(mappings), mappings(mappings) {
    tileImages.reserve(images.size());
    for (const QImage& image : images) {
        // A null image is kept as a null entry rather than skipped, because the position in the
        // vector is the tile number. Fast transformation picks whole source pixels, so pixel art
        // is not blurred.
        tileImages.push_back(image.isNull()
                                 ? QImage()
                                 : image.convertToFormat(QImage::Format_RGB32)
                                       .scaled(kTileItemSide, kTileItemSide, Qt::IgnoreAspectRatio,
                                               Qt::FastTransformation));
    }
    Controls().OwnerDrawnListControl(kTileList)->SetItemPainter(
        [this](const OwnerDrawnItem& item) { PaintTileItem(item); });
    OnClicked(kSetButton, [this] { Set(); });
    OnClicked(kClearButton, [this] { Clear(); });
    OnClicked(kSetNextBothButton, [this] { SetNextBoth(); });
    OnClicked(kSetNextButton, [this] { SetNext(); });
    OnClicked(kClearAllButton, [this] { ClearAll(); });
}

QStringList KeyMappingsDialog::KeyItems() {
    // The space would be an invisible item, so it gets a word and the loop starts one later. "A",
    // code 65, ends up at index 65 - 32 = 33, and the list has 95 items.
    QStringList items{QStringLiteral("SPACE")};
    for (int code = kFirstKey + 1; code <= kLastKey; ++code) items.append(QChar(code));
    return items;
}

QStringList KeyMappingsDialog::MappingLines(const KeyMappings& mappings) {
    QStringList lines;
    for (const auto& [key, tile] : mappings) {
        // Keys outside the range stay in the table but are not listed, as the key list has no row
        // to select them by.
        if (key < kFirstKey || key > kLastKey) continue;
        const QString name = key == kFirstKey ? QStringLiteral("SPACE") : QString(QChar(key));
        // Widened, so a tile number from a damaged file cannot overflow when shown from 1.
        lines.append(QStringLiteral("%1\tTile %2").arg(name).arg(static_cast<qint64>(tile) + 1));
    }
    return lines;
}

void KeyMappingsDialog::OnOpen() {
    QComboBox* keys = Controls().List(kKeyList);
    keys->setCurrentIndex(0);
    QComboBox* tiles = Controls().List(kTileList);
    // Cleared first so that a second opening does not append the tiles again. With no tiles the
    // selection is -1, and Set then changes nothing.
    tiles->clear();
    for (size_t t = 0; t < tileImages.size(); ++t) tiles->addItem(QString::number(t + 1));
    tiles->setCurrentIndex(tileImages.empty() ? -1 : 0);
    FillMappingsList();
}

// The table is restored before the base class handles the cancel, so a caller reading Mappings()
// afterwards finds no trace of the edits.
void KeyMappingsDialog::OnCancel() {
    mappings = given;
    ModalDialog::OnCancel();
}

void KeyMappingsDialog::Set() {
    const int key = Controls().List(kKeyList)->currentIndex();
    const int tile = Controls().List(kTileList)->currentIndex();
    // An index of -1 means nothing is selected and is left alone. The sum is at most 94 + 32 =
    // 126, so it fits the byte.
    if (key >= 0 && tile >= 0) mappings.Set(static_cast<uint8_t>(key + kFirstKey), tile);
    FillMappingsList();
}

void KeyMappingsDialog::Clear() {
    const int key = Controls().List(kKeyList)->currentIndex();
    if (key >= 0) mappings.Clear(static_cast<uint8_t>(key + kFirstKey));
    FillMappingsList();
}

// Stores first and moves on afterwards, so the pair on screen is the one saved. Starting at "A"
// with tile 5, repeated clicks give A to 5, B to 6 and so on, which suits a font laid out in
// character order.
void KeyMappingsDialog::SetNextBoth() {
    Set();
    SelectNext(Controls().List(kTileList));
    SelectNext(Controls().List(kKeyList));
}

// Moves only the key, so repeated clicks give a run of keys the same tile.
void KeyMappingsDialog::SetNext() {
    Set();
    SelectNext(Controls().List(kKeyList));
}

void KeyMappingsDialog::ClearAll() {
    mappings.ClearAll();
    FillMappingsList();
}

void KeyMappingsDialog::SelectNext(QComboBox* list) {
    // An empty list would make the remainder below a division by zero. Otherwise the last row
    // wraps to the first: on the key list (94 + 1) % 95 is 0, from "~" back to SPACE. No
    // selection, -1, also goes to row 0.
    if (list->count() == 0) return;
    list->setCurrentIndex((list->currentIndex() + 1) % list->count());
}

void KeyMappingsDialog::FillMappingsList() {
    ListBox* list = Controls().ListBoxControl(kMappingsList);
    list->clear();
    list->SetTabStops({kMappingsTabStop});
    for (const QString& line : MappingLines(mappings)) list->AddLine(line);
}

// The background is filled before the index check, so an item without a tile still clears its
// area. The 16-pixel image is drawn one pixel in from the top left of an 18-pixel item, which
// leaves a rim where the highlight shows.
void KeyMappingsDialog::PaintTileItem(const OwnerDrawnItem& item) const {
    item.painter->fillRect(item.rect, item.selected ? item.highlight : item.background);
    if (item.index < 0 || static_cast<size_t>(item.index) >= tileImages.size()) return;
    const QImage& image = tileImages[static_cast<size_t>(item.index)];
    if (!image.isNull()) item.painter->drawImage(item.rect.topLeft() + QPoint(1, 1), image);
}

}  // namespace tilvane::ui
