/*
 * Connects the main window's controls to the workspace, which holds the sprite set and carries out
 * the commands. An event calls a workspace command, and the workspace answers through the view
 * methods in the second half: ReadControls moves the controls into its fields, WriteControls moves
 * them back, and others show colours, the preview or a prompt. The fields are bound by reference,
 * so both sides share the same values. Setup has to be finished before workspace.Start(), because
 * the view methods use child widgets created in the constructor.
 */
#include "ui/main_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "core/sprite_shape.h"
#include "ui/about_box.h"
#include "ui/colour_swatch.h"
#include "ui/gba_preview_window.h"
#include "ui/main_window_table.h"
#include "ui/pixel_preview.h"
#include "ui/platform/platform_services.h"
#include "ui/platform/popup_menu.h"
#include "ui/platform/posted_message.h"
#include "ui/platform/prompts.h"
#include "ui/platform/spin.h"
#include "ui/sprite_canvas.h"
#include "ui/resources.h"

namespace tilvane::ui {

namespace {

constexpr const char* kSpriteFileFilter =
    "Tilvane Sprite/Tile File (*.tlx)|*.tlx|All Files (*.*)|*.*||";

}  // namespace

// The workspace gets this window as its view before the window is built, so it can keep the
// reference but must not call back until Start. The C dialog is bound to the workspace's settings
// and so needs the workspace constructed first, which the member order in the class ensures.
MainWindow::MainWindow(QWidget* parent)
    : ModalDialog(MainWindowTable(), parent),
      workspace(*this),
      generateCDialog(workspace.cSource, this),
      importDialog(this),
      mapEditorWindow(this) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // The icon is loaded from the compiled-in resources, so they are initialised before its path
    // is used.
    InitResources();
    setWindowIcon(QIcon(":/tilvane/tilvane.png"));
    // Exit is the only way out.
    SetCloseKeysIgnored(true);

    canvas = new SpriteCanvas(workspace.editBuffer, this);
    Controls().PlaceView(kCanvasFrame, canvas);
    canvas->RepaintAll();  // the canvas sizes itself from the shape, not from the frame
    canvas->SetMenuRunner([this](const MenuContent& content, const QPoint& at) {
        return ShowPopupMenu(canvas, content, at);
    });
    canvas->SetMessageShower([this](const Message& m) { CurrentPrompts().ShowMessage(canvas, m); });

    // These views take this window as parent, so Qt deletes them with it and the raw pointers only
    // refer to them.
    foregroundSwatch = new ColourSwatch(this);
    backgroundSwatch = new ColourSwatch(this);
    Controls().PlaceView(kForegroundSwatch, foregroundSwatch);
    Controls().PlaceView(kBackgroundSwatch, backgroundSwatch);
    preview = new PixelPreview(this);
    Controls().PlaceView(kPreviewFrame, preview);
    gbaPreview = new GbaPreviewWindow(this);
    // Objects are numbered from 1 for the user and from 0 in the set: current object 3 is index 2.
    // A function is passed instead of a number, so the preview can ask for the current one at each
    // update.
    gbaPreview->ShowSprites(workspace.spriteSet, [this] { return workspace.currentObject - 1; });
    EnableControl(kGbaPreviewButton, GbaPreviewWindow::BuiltIn());

    BindControls();
    ConnectEvents();
    const DialogControls& c = Controls();
    AddDocumentShortcuts(shortcuts, {c.Button(kHelpButton), c.Button(kSaveButton),
                                     c.Button(kLoadButton), c.Button(kExitButton)});
    shortcuts.Add(c.Button(kGbaPreviewButton), QKeySequence(Qt::Key_F5));
    // Returning false lets the key event continue to its target.
    keyFilter = std::make_unique<KeyFilter>(this, [this](QKeyEvent& event) {
        // Ctrl+Z undoes, and still reaches the control it was typed into.
        if (TypedCharacter(event) == 26) workspace.UndoKey();
        return false;
    });

    // The map editor runs modally over this window, which it keeps out of reach.
    mapEditorWindow.SetHelpShower(
        [this] { help.ShowPageFor(&mapEditorWindow, QStringLiteral("map-editor.html")); });

    // The same limits as the bound palette number, so the arrows stay within what a read accepts.
    Controls().SpinControl(kPaletteSpin)->SetRange(0, kBankCount - 1);
    // Last, once the controls are bound and the swatches and both previews exist; a view call made
    // earlier would go through a null pointer.
    workspace.Start();
}

// Left to Qt, the canvas would be deleted in the QWidget destructor, which runs after this class's
// members are gone. Deleting it here also takes it out of the parent's list of children, so it is
// not deleted twice.
MainWindow::~MainWindow() {
    // The canvas lets go of the edit buffer as it goes, so it must go before the workspace.
    delete canvas;
}

// A read takes the values in the order bound here and stops at the first it refuses, leaving the
// later fields unchanged. The upper limit of the two colour numbers is only the one at start;
// SetColourNumberRange replaces it later.
void MainWindow::BindControls() {
    DataExchange& x = Exchange();
    const DialogControls& c = Controls();
    x.BindNumber(c.Edit(kForegroundEdit), workspace.foregroundNumber, 0, workspace.MaxColourNumber());
    x.BindNumber(c.Edit(kBackgroundEdit), workspace.backgroundNumber, 0, workspace.MaxColourNumber());
    x.BindListIndex(c.List(kToolList), workspace.toolIndex);
    x.BindNumber(c.Edit(kObjectCountEdit), workspace.objectCount);
    x.BindNumber(c.Edit(kObjectEdit), workspace.currentObject);
    x.BindCheck(c.CheckBox(kAutoStoreCheck), workspace.autoStoreEdit);
    // A bank number past 15 would show colours from beyond the palette.
    x.BindNumber(c.Edit(kPaletteEdit), workspace.paletteNumber, 0, kBankCount - 1);
    x.BindCheck(c.CheckBox(kColourModeCheck), colourModeChecked);
    x.BindListIndex(c.List(kShapeList), workspace.shapeIndex);
}

void MainWindow::ConnectEvents() {
    // Capturing this local reference by reference binds the handlers to the workspace itself, so
    // they remain valid after this method returns.
    Workspace& ws = workspace;
    OnChanged(kForegroundEdit, [&ws] { ws.ChangeColourNumbers(); });
    OnChanged(kBackgroundEdit, [&ws] { ws.ChangeColourNumbers(); });
    OnClicked(kSelectColour, [this] { ChooseForegroundColour(); });
    OnChanged(kPaletteEdit, [&ws] { ws.ChangePaletteNumber(); });
    // The new state is taken straight from the check box, so the switch does not depend on the
    // other controls passing a read.
    OnClicked(kColourModeCheck, [this] {
        workspace.ToggleColourMode(Controls().CheckBox(kColourModeCheck)->isChecked());
    });
    OnChanged(kToolList, [&ws] { ws.ChangeTool(); });
    OnClicked(kScrollLeft, [&ws] { ws.ScrollBy(-1, 0); });
    OnClicked(kScrollRight, [&ws] { ws.ScrollBy(1, 0); });
    OnClicked(kScrollUp, [&ws] { ws.ScrollBy(0, -1); });
    OnClicked(kScrollDown, [&ws] { ws.ScrollBy(0, 1); });
    OnClicked(kFlipHorizontal, [&ws] { ws.Flip(FlipDirection::Horizontal); });
    OnClicked(kFlipVertical, [&ws] { ws.Flip(FlipDirection::Vertical); });
    OnClicked(kClearButton, [&ws] { ws.ClearImage(); });
    OnClicked(kUndoButton, [&ws] { ws.Undo(); });
    OnChanged(kShapeList, [&ws] { ws.ChangeShape(); });
    // The number is parsed here instead of through the exchange, so an edit that is empty or half
    // typed is passed over without a message. Clearing the field to type "12", for instance, does
    // not change the object.
    OnChanged(kObjectEdit, [this] {
        bool ok = false;
        const int n = Controls().Edit(kObjectEdit)->text().toInt(&ok);
        if (ok) workspace.ChangeObject(n);
    });
    OnClicked(kAddButton, [&ws] { ws.AddSprite(); });
    OnClicked(kInsertButton, [&ws] { ws.InsertSprite(); });
    OnClicked(kDeleteCurrentButton, [&ws] { ws.DeleteCurrent(); });
    OnClicked(kDeleteAllButton, [&ws] { ws.DeleteAll(); });
    OnClicked(kEditButton, [&ws] { ws.EditSprite(); });
    OnClicked(kStoreButton, [&ws] { ws.StoreSprite(); });
    OnClicked(kAutoStoreCheck, [&ws] { ws.ChangeAutoStoreEdit(); });
    OnClicked(kImportButton, [&ws] { ws.ImportBitmap(); });
    OnClicked(kMapEditorButton, [&ws] { ws.OpenMapEditor(); });
    OnClicked(kGbaPreviewButton, [this] { gbaPreview->Open(); });
    OnClicked(kGenerateCButton, [&ws] { ws.GenerateSpriteSetC(); });
    OnClicked(kSaveButton, [this] { SaveSet(); });
    OnClicked(kLoadButton, [this] { LoadSet(); });
    OnClicked(kAboutButton, [this] { ShowAboutBox(this); });
    OnClicked(kHelpButton, [this] { help.ShowHelp(); });
    OnClicked(kExitButton, [this] { Exit(); });
}

// The prompt opens on the palette's current foreground colour, converted for the screen. The
// workspace is called even after Cancel, with an empty optional, and decides for itself what that
// means.
void MainWindow::ChooseForegroundColour() {
    const ScreenColour start =
        ToScreenColour(workspace.spriteSet.palette[static_cast<size_t>(workspace.ForegroundIndex())]);
    const auto chosen = CurrentPrompts().ChooseColour(this, QColor(start.red, start.green, start.blue));
    std::optional<ScreenColour> colour;
    if (chosen) {
        colour = ScreenColour{static_cast<uint8_t>(chosen->red()), static_cast<uint8_t>(chosen->green()),
                              static_cast<uint8_t>(chosen->blue())};
    }
    workspace.ChooseColour(colour);
}

// The prompt starts from the set's current path. Cancelling gives no path, and nothing is written.
void MainWindow::SaveSet() {
    FileRequest request;
    request.save = true;
    request.defaultExtension = "tlx";
    request.initialName = workspace.filePath;
    request.filter = kSpriteFileFilter;
    if (const auto path = CurrentPrompts().ChooseFile(this, request)) workspace.SaveSpriteSet(*path);
}

void MainWindow::LoadSet() {
    FileRequest request;
    request.defaultExtension = "tlx";
    request.initialName = workspace.filePath;
    request.filter = kSpriteFileFilter;
    request.mustExist = true;
    if (const auto path = CurrentPrompts().ChooseFile(this, request)) workspace.LoadSpriteSet(*path);
}

// The lambda copies the path because it runs later from the event loop, when the caller's string
// may no longer exist.
void MainWindow::LoadAtStart(const std::string& path) {
    // Posted, so that a refusal's message box comes up over the window.
    PostMessage(this, [this, path] { workspace.LoadSpriteSet(path); });
}

// The workspace can refuse by returning false, in which case the window stays open.
void MainWindow::Exit() {
    if (workspace.Exit()) EndDialog(DialogResult::Ok);
}

bool MainWindow::ReadControls() {
    // The mirror is loaded before the read so that, if the read stops early, the assignment below
    // writes back the mode already in force and not a stale one.
    colourModeChecked = workspace.Is16Colour();
    const bool ok = Exchange().Read();
    // A reading that stopped before the check box leaves the mode as it was.
    workspace.spriteSet.is16Colour = colourModeChecked ? 1 : 0;
    return ok;
}

void MainWindow::WriteControls() {
    // Refreshed first, because the exchange writes the mirror to the check box and the workspace
    // may have changed the mode since the last read.
    colourModeChecked = workspace.Is16Colour();
    Exchange().Write();
    // Adding, deleting and mode changes end here.
    gbaPreview->ScheduleUpdate();
}

// The name edit is not bound to the exchange, so ReadControls and WriteControls leave it alone and
// the workspace has to fetch and set it by these two calls. Both convert as UTF-8.
std::string MainWindow::GetNameText() { return Controls().Edit(kNameEdit)->text().toStdString(); }

void MainWindow::SetNameText(const std::string& text) {
    Controls().Edit(kNameEdit)->setText(QString::fromStdString(text));
}

// Starts at 1 to match the numbering the user sees: a count of 5 allows 1 to 5.
void MainWindow::SetObjectRange(int count) { Controls().SpinControl(kObjectSpin)->SetRange(1, count); }

void MainWindow::SetObjectPosition(int n) { Controls().SpinControl(kObjectSpin)->SetPosition(n); }

// The limits of the exchange and of the spins have to change together. If only the spins were
// widened, their arrows could reach numbers that the next read refuses; with a maximum of 15, both
// accept 0 to 15.
void MainWindow::SetColourNumberRange(int maximum) {
    for (int id : {kForegroundEdit, kBackgroundEdit}) Exchange().SetRange(Controls().Find(id), 0, maximum);
    Controls().SpinControl(kForegroundSpin)->SetRange(0, maximum);
    Controls().SpinControl(kBackgroundSpin)->SetRange(0, maximum);
}

void MainWindow::EnablePaletteControls(bool on) {
    EnableControl(kPaletteEdit, on);
    EnableControl(kPaletteSpin, on);
}

void MainWindow::EnableDeleteCurrent(bool on) { EnableControl(kDeleteCurrentButton, on); }

void MainWindow::ShowForeground(const PaletteEntry& entry) {
    foregroundSwatch->SetColour(entry.red, entry.green, entry.blue);
    // A colour chosen into the palette ends here.
    gbaPreview->ScheduleUpdate();
}

void MainWindow::ShowBackground(const PaletteEntry& entry) {
    backgroundSwatch->SetColour(entry.red, entry.green, entry.blue);
}

// Copies the workspace's square pixel buffer, stored row by row, so pixel (3, 2) is at 2 *
// kPreviewSide + 3. Repainting at once, not at the next pass of the event loop, keeps the picture
// in step even while a command is still running.
void MainWindow::ShowPreview() {
    // Every pixel is set, so the preview needs no clearing first.
    for (int y = 0; y < Workspace::kPreviewSide; ++y)
        for (int x = 0; x < Workspace::kPreviewSide; ++x)
            preview->SetPixel(x, y, workspace.preview[static_cast<size_t>(y * Workspace::kPreviewSide + x)]);
    preview->repaint();
    // Stores, loads, imports and a new current sprite end here.
    gbaPreview->ScheduleUpdate();
}

bool MainWindow::AskYesNo(const std::string& text, const std::string& title) {
    return CurrentPrompts().AskYesNo(this, {text, title, MessageIcon::Question});
}

void MainWindow::ShowMessage(const Message& message) { CurrentPrompts().ShowMessage(this, message); }

// The optional holds at most one cursor object, so calls do not nest: one call with false ends the
// wait however many came before with true, and a further one does nothing.
void MainWindow::SetWaitCursor(bool on) {
    if (on) waitCursor.emplace();
    else waitCursor.reset();
}

bool MainWindow::RunGenerateCDialog(CSourceSettings& settings) {
    // The dialog is bound to the workspace's own settings for the whole run.
    if (&settings != &workspace.cSource) return false;
    return generateCDialog.Run() == DialogResult::Ok;
}

// The request is filled only after OK, so after Cancel its settings and bitmap are as the caller
// left them. The bitmap is a pointer into the dialog, which keeps ownership; it holds until
// another file is selected there, so the workspace has to use it before the next run.
bool MainWindow::RunImportDialog(ImportRequest& request) {
    importDialog.SetSixteenColourMode(request.sixteenColourMode);
    if (importDialog.Run() != DialogResult::Ok) return false;
    request.settings = importDialog.Settings();
    request.bitmap = importDialog.Bitmap();
    return true;
}

// One window serves every run, so images, colour mode, sprites and palette are all handed over
// again before it opens; one left out would still be that of the previous run. The palette comes
// from the workspace's sprite set, not from the tiles passed in.
void MainWindow::RunMapEditor(const TileSet& tiles) {
    mapEditorWindow.SetTileImages(tiles.tileImages);
    mapEditorWindow.SetTileColourMode(tiles.is16Colour);
    mapEditorWindow.SetTileSprites(tiles.tileSprites);
    mapEditorWindow.SetTilePalette(workspace.spriteSet.palette);
    mapEditorWindow.Run();
}

}  // namespace tilvane::ui
