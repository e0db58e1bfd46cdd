/*
 * Builds the map editor window and joins its controls to the MapEditor that holds the map's state.
 * Control events run editor commands, and the editor answers through the view functions here,
 * which move values between controls and bound fields and drive the canvas, position view and
 * previews. The tile set is handed in before a run, and OnOpen then lets the editor start it. Tile
 * images are kept here once and shared by the canvas, the tile preview and the key mappings
 * dialog.
 */
#include "ui/map_editor_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>

#include "ui/gba_preview_window.h"
#include "ui/key_mappings_dialog.h"
#include "ui/map_canvas.h"
#include "ui/map_editor_window_table.h"
#include "ui/map_position_view.h"
#include "ui/pixel_preview.h"
#include "ui/platform/platform_services.h"
#include "ui/platform/prompts.h"
#include "ui/platform/spin.h"
#include "ui/tile_images.h"

namespace tilvane::ui {

namespace {

constexpr const char* kMapFileFilter = "Tilvane Map File (*.tlm)|*.tlm|All Files (*.*)|*.*||";

// The character a key press types, as the Text tool counts them: Backspace 8, Return 13.
int KeyCode(const QKeyEvent& event) {
    if (event.key() == Qt::Key_Backspace) return 8;
    // The keypad's Enter counts as Return.
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) return 13;
    return TypedCharacter(event);
}

constexpr const char* kHelpTip = "Press F1 for help on the map editor";

// Keeps the window's tooltip off a view: over the canvas it would hide the cells being aimed at.
class ToolTipBlocker : public QObject {
  public:
    using QObject::QObject;
    // True stops the tooltip event at the view; other events get false and reach it as usual.
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::ToolTip; }
};

}  // namespace

// The editor must stay declared before generateCDialog, which is given the settings inside it. The
// editor also receives this window as its view before the child views exist, so they are made in
// the body before anything uses them.
MapEditorWindow::MapEditorWindow(QWidget* parent)
    : ModalDialog(MapEditorWindowTable(), parent),
      editor(*this),
      generateCDialog(editor.document.cSource, this) {
    // A caption but no system menu and no close box: "Exit" is the only way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    SetCloseKeysIgnored(true);

    canvas = new MapCanvas(editor.engine, this);
    Controls().PlaceView(kMapCanvasFrame, canvas);
    positionView = new MapPositionView(this);
    Controls().PlaceView(kMapPositionFrame, positionView);
    preview = new PixelPreview(this);
    Controls().PlaceView(kMapTilePreviewFrame, preview);
    gbaPreview = new GbaPreviewWindow(this);
    // The palette goes in as a function returning a reference to the member, so the preview sees
    // colours set later by SetTilePalette.
    gbaPreview->ShowMap(editor, [this]() -> const Palette& { return tilePalette; });
    // Set once gbaPreview exists, because a canvas repaint calls it through this listener.
    canvas->SetRepaintListener([this] { gbaPreview->ScheduleUpdate(); });
    EnableControl(kMapGbaPreviewButton, GbaPreviewWindow::BuiltIn());

    BindControls();
    ConnectEvents();
    const DialogControls& c = Controls();
    AddDocumentShortcuts(shortcuts, {nullptr, c.Button(kMapSaveButton), c.Button(kMapLoadButton),
                                     c.Button(kMapExitButton)});
    shortcuts.Add(c.Button(kMapGbaPreviewButton), QKeySequence(Qt::Key_F5));
    keyFilter = std::make_unique<KeyFilter>(
        this, [this](QKeyEvent& event) { return editor.FilterKey(false, KeyCode(event)); });
    // The first argument tells a release from a press. A release types nothing and so carries code
    // 0, but the editor still has to hear of it.
    keyFilter->SetReleaseHandler([this](QKeyEvent&) { return editor.FilterKey(true, 0); });

    // F1 has no button here; it types nothing, so it stays on under the Text tool.
    auto* helpKey = new QShortcut(QKeySequence(Qt::Key_F1), this);
    helpKey->setContext(Qt::WindowShortcut);
    helpKey->setAutoRepeat(false);
    // Tested at each press, since the help function is supplied after construction and may be
    // absent.
    connect(helpKey, &QShortcut::activated, this, [this] {
        if (helpShower) helpShower();
    });
    setToolTip(kHelpTip);
    auto* blocker = new ToolTipBlocker(this);
    canvas->installEventFilter(blocker);
    positionView->installEventFilter(blocker);
}

// Deleting a child takes it out of its parent's list, so Qt does not delete the canvas a second
// time.
MapEditorWindow::~MapEditorWindow() {
    // The canvas lets go of the engine as it goes, so it must go before the editor does,
    // not with the other child widgets after every member is gone.
    delete canvas;
}

// Ties controls to the editor's own fields, so ReadControls and WriteControls can move the values
// in one go. A new setting needs a binding here as well as an event in ConnectEvents.
void MapEditorWindow::BindControls() {
    DataExchange& x = Exchange();
    const DialogControls& c = Controls();
    x.BindListIndex(c.List(kMapModeList), editor.toolIndex);
    x.BindCheck(c.CheckBox(kMapSeqDrawCheck), editor.sequentialDraw);
    x.BindNumber(c.Edit(kMapZoomEdit), editor.zoom, MapEditor::kMinZoom, MapEditor::kMaxZoom);
    // The range follows the tile set and the map kind (SetTileRange).
    x.BindNumber(c.Edit(kMapTileEdit), editor.tileNumber, 1, 1);
    x.BindCheck(c.CheckBox(kMapFlipHorizCheck), editor.flipHorizontal);
    x.BindCheck(c.CheckBox(kMapFlipVertCheck), editor.flipVertical);
    x.BindListIndex(c.List(kMapSizeList), editor.document.sizeIndex);
    x.BindCheck(c.CheckBox(kMapRotateScaleCheck), editor.document.rotateScale);
}

// The handlers hold a reference to the editor, which is a member and lives as long as the window.
// They pass no control values, so the commands work from the bound fields.
void MapEditorWindow::ConnectEvents() {
    MapEditor& e = editor;
    OnChanged(kMapModeList, [&e] { e.ChangeTool(); });
    OnClicked(kMapSeqDrawCheck, [&e] { e.ChangeSeqDraw(); });
    OnChanged(kMapZoomEdit, [&e] { e.ChangeZoom(); });
    OnChanged(kMapTileEdit, [&e] { e.ChangeTile(); });
    OnClicked(kMapFlipHorizCheck, [&e] { e.ChangeFlips(); });
    OnClicked(kMapFlipVertCheck, [&e] { e.ChangeFlips(); });
    OnChanged(kMapSizeList, [&e] { e.ApplyMapSize(); });
    OnClicked(kMapRotateScaleCheck, [&e] { e.ApplyMapKind(); });
    // The pairs are steps in x and y, with y growing downwards: Up is (0, -1) and Right is (1, 0).
    // The nudge buttons below use the same signs.
    OnClicked(kMapScrollLeft, [&e] { e.ScrollMap(-1, 0); });
    OnClicked(kMapScrollRight, [&e] { e.ScrollMap(1, 0); });
    OnClicked(kMapScrollUp, [&e] { e.ScrollMap(0, -1); });
    OnClicked(kMapScrollDown, [&e] { e.ScrollMap(0, 1); });
    // True asks for the horizontal flip and false for the vertical one.
    OnClicked(kMapFlipHorizButton, [&e] { e.FlipMap(true); });
    OnClicked(kMapFlipVertButton, [&e] { e.FlipMap(false); });
    OnClicked(kMapUndoButton, [&e] { e.UndoMap(); });
    OnClicked(kMapClearButton, [&e] { e.ClearToCurrent(); });
    OnClicked(kMapNudgeUp, [&e] { e.Nudge(0, -1); });
    OnClicked(kMapNudgeDown, [&e] { e.Nudge(0, 1); });
    OnClicked(kMapNudgeLeft, [&e] { e.Nudge(-1, 0); });
    OnClicked(kMapNudgeRight, [&e] { e.Nudge(1, 0); });
    OnClicked(kMapTextMappingsButton, [&e] { e.EditKeyMappings(); });
    // The one button handled without an editor command, as it just opens a window owned here.
    OnClicked(kMapGbaPreviewButton, [this] { gbaPreview->Open(); });
    OnClicked(kMapGenerateCButton, [&e] { e.GenerateC(); });
    OnClicked(kMapSaveButton, [&e] { e.Save(); });
    OnClicked(kMapLoadButton, [&e] { e.Load(); });
    OnClicked(kMapExitButton, [&e] { e.Exit(); });
}

void MapEditorWindow::SetTileImages(const std::vector<TileSet::TileImage>& images) {
    // The editor must take the set first, because the line below builds the images from
    // editor.tiles. The canvas keeps its old images until ShowCanvasTiles.
    editor.SetTileImages(images);
    tileImages = TileImagesOf(editor.tiles);
}

void MapEditorWindow::SetTileColourMode(bool is16Colour) {
    editor.SetTileColourMode(is16Colour);
}

void MapEditorWindow::SetTileSprites(const std::vector<Sprite>& sprites) {
    editor.SetTileSprites(sprites);
}

void MapEditorWindow::OnOpen() {
    editor.Open();
}

bool MapEditorWindow::ReadControls() {
    return Exchange().Read();
}

void MapEditorWindow::WriteControls() {
    Exchange().Write();
    // The position text is not a bound field, so it is copied by hand, and it is never read back.
    SetControlText(kMapPositionLabel, editor.positionText);
}

void MapEditorWindow::TakePositionReports() {
    // From this call on, moves of the position view reach the editor.
    positionView->SetNotifyTarget(this, [this](int x, int y) { editor.PositionMoved(x, y); });
}

void MapEditorWindow::SetZoomRange(int minimum, int maximum) {
    // The spin and the exchange keep separate limits and must get the same pair; otherwise the
    // arrows could step to a number outside the range the edit is bound to.
    Controls().SpinControl(kMapZoomSpin)->SetRange(minimum, maximum);
    Exchange().SetRange(Controls().Find(kMapZoomEdit), minimum, maximum);
}

void MapEditorWindow::SetTileRange(int minimum, int maximum) {
    // Both limits move together here too, replacing the 1 to 1 range given in BindControls.
    Controls().SpinControl(kMapTileSpin)->SetRange(minimum, maximum);
    Exchange().SetRange(Controls().Find(kMapTileEdit), minimum, maximum);
}

void MapEditorWindow::EnableRotateScale(bool on) {
    EnableControl(kMapRotateScaleCheck, on);
}

void MapEditorWindow::EnableTileFlips(bool on) {
    EnableControl(kMapFlipHorizCheck, on);
    EnableControl(kMapFlipVertCheck, on);
}

void MapEditorWindow::FillSizeList(const std::vector<std::string>& labels) {
    QComboBox* list = Controls().List(kMapSizeList);
    // Emptying and filling the list moves its selection; that is no choice of the user's.
    const QSignalBlocker blocker(list);
    // Filling an empty combo box selects its first row, so the list may not match
    // document.sizeIndex until the next WriteControls.
    list->clear();
    for (const std::string& label : labels) list->addItem(QString::fromStdString(label));
}

void MapEditorWindow::SetPreviewSize(int width, int height) {
    preview->SetSize(width, height);
}

void MapEditorWindow::ShowPreviewTile(int tile) {
    // The number counts from 0: with 10 images, 0 to 9 are shown, while -1 and 10 leave the
    // previous picture in place.
    if (tile < 0 || tile >= static_cast<int>(tileImages.size())) return;
    preview->SetBitmap(tileImages[static_cast<size_t>(tile)], TileSet::kTileSide,
                       TileSet::kTileSide);
    // Draws at once, where update() would wait for the event loop.
    preview->repaint();
}

void MapEditorWindow::ClearPreview() {
    preview->ClearBitmap();
    preview->repaint();
}

void MapEditorWindow::ShowCanvasTiles() {
    // Hands over the images of the latest SetTileImages. The full repaint this causes also
    // schedules a GBA preview update through the listener.
    canvas->SetTiles(tileImages);
}

void MapEditorWindow::SetCanvasZoom(int level) {
    canvas->SetZoom(level);
}

int MapEditorWindow::CanvasVisibleCount() const {
    return canvas->VisibleCount();
}

void MapEditorWindow::SetCanvasScrollOrigin(int x, int y) {
    canvas->SetScrollOrigin(x, y);
    // The canvas scrolls in cells and the preview in pixels: with 8-pixel tiles, cell (3, 2)
    // becomes (24, 16). Both are set here so the two views show the same corner.
    gbaPreview->SetScroll(x * TileSet::kTileSide, y * TileSet::kTileSide);
}

CanvasCell MapEditorWindow::CanvasPointerCell() const {
    const QPoint cell = canvas->PointerCell();
    return {cell.x(), cell.y()};
}

void MapEditorWindow::SetPositionGeometry(int mapWidth, int mapHeight, int visibleWidth,
                                          int visibleHeight) {
    positionView->SetGeometry(mapWidth, mapHeight, visibleWidth, visibleHeight);
}

void MapEditorWindow::NudgePosition(int dx, int dy) {
    positionView->Nudge(dx, dy);
}

void MapEditorWindow::ResetPosition() {
    // An absolute move, unlike NudgePosition, so it does not depend on where the view was.
    positionView->MoveView(0, 0);
}

void MapEditorWindow::SetTypingKeys(bool on) {
    // The sense is reversed: while keys type text, the button shortcuts are off so that they
    // cannot take those keys.
    shortcuts.SetEnabled(!on);
}

bool MapEditorWindow::AskYesNo(const Message& question) {
    return CurrentPrompts().AskYesNo(this, question);
}

void MapEditorWindow::ShowMessage(const Message& message) {
    CurrentPrompts().ShowMessage(this, message);
}

// The cursor lasts as long as the object in waitCursor. A second call with true replaces it, so
// calls do not nest and one call with false ends the wait.
void MapEditorWindow::SetWaitCursor(bool on) {
    if (on)
        waitCursor.emplace();
    else
        waitCursor.reset();
}

std::optional<KeyMappings> MapEditorWindow::RunKeyMappingsDialog(const KeyMappings& mappings) {
    KeyMappingsDialog dialog(tileImages, mappings, this);
    // An empty result tells the editor the dialog was not accepted, which differs from accepting
    // unchanged mappings.
    if (dialog.Run() != DialogResult::Ok) return std::nullopt;
    return dialog.Mappings();
}

std::optional<std::string> MapEditorWindow::ChooseMapFile(bool save,
                                                          const std::string& initialName) {
    FileRequest request;
    request.save = save;
    request.defaultExtension = "tlm";
    request.initialName = initialName;
    request.filter = kMapFileFilter;
    // Loading needs a file that is already there, while saving may name a new one.
    request.mustExist = !save;
    return CurrentPrompts().ChooseFile(this, request);
}

// Compares addresses, not contents: an equal copy is refused with false, because the dialog would
// edit the document's settings and leave the caller's copy unchanged.
bool MapEditorWindow::RunGenerateCDialog(CSourceSettings& settings) {
    // The dialog is bound to the map's own settings for the whole run.
    if (&settings != &editor.document.cSource) return false;
    return generateCDialog.Run() == DialogResult::Ok;
}

void MapEditorWindow::CloseWindow() {
    // The preview shows this window's map, which is put away with it.
    gbaPreview->close();
    // The result is Ok however the editor came to close the window. This ends the run, not the
    // object, so the map is still here at the next opening.
    EndDialog(DialogResult::Ok);
}

}  // namespace tilvane::ui
