#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/atomic_file.h"
#include "core/c_source_settings.h"
#include "core/colour.h"
#include "core/edit_buffer.h"
#include "core/sprite_set.h"
#include "core/workspace_view.h"

namespace tilvane {

// The state behind the main window and its commands: moving sprites between
// the set and the edit buffer, colours and palette banks, shapes, colour
// mode, the sprite list, files and C output. It reaches the window only
// through its WorkspaceView.
//
// The fields are public because the window's data exchange binds its
// controls to them, as the controls mirror them one for one.
class Workspace {
public:
    static constexpr int kPreviewSide = 64;

    explicit Workspace(WorkspaceView& view);

    void SetView(WorkspaceView& newView) { view = &newView; }

    SpriteSet spriteSet = SpriteSet::MakeInitial();
    EditBuffer editBuffer;
    int currentObject = 1;
    int objectCount = 1;
    int foregroundNumber = 1;
    int backgroundNumber = 0;
    int paletteNumber = 0;
    int toolIndex = 0;
    int shapeIndex = 0;
    bool autoStoreEdit = true;
    bool initialised = false;
    bool deleting = false;
    bool mapEditorOpen = false;
    std::string filePath;
    CSourceSettings cSource;
    std::array<ScreenColour, kPreviewSide * kPreviewSide> preview{};

    // Derived values.
    bool Is16Colour() const { return spriteSet.is16Colour == 1; }
    int ColourIndex(int number) const;
    int ForegroundIndex() const { return ColourIndex(foregroundNumber); }
    int BackgroundIndex() const { return ColourIndex(backgroundNumber); }
    int MaxColourNumber() const { return Is16Colour() ? kBankSize - 1 : kPaletteSize - 1; }
    std::vector<PaletteEntry> BufferPalette() const;

    // Program start, once the window exists and before it is shown.
    void Start();
    // False when the controls fail their checks and the window must stay open.
    bool Exit();

    void StoreSprite();
    void EditSprite();
    void RefreshPreview();
    void RefreshColours();
    void ApplyBufferPalette();
    void ChangeColourNumbers();
    void ChangePaletteNumber();
    // The colour the chooser returned, or none when it was cancelled.
    void ChooseColour(std::optional<ScreenColour> chosen);
    void ChangeShape();
    void ToggleColourMode(bool sixteenColours);
    void ChangeTool();
    void ChangeAutoStoreEdit();

    // Drawing commands go straight to the edit buffer.
    void Undo() { editBuffer.Undo(); }
    // The Ctrl+Z key: Undo unless the map editor has the keyboard.
    void UndoKey();
    void ScrollBy(int dx, int dy) { editBuffer.ScrollBy(dx, dy); }
    void Flip(FlipDirection direction) { editBuffer.Flip(direction); }
    void ClearImage() { editBuffer.Clear(); }

    // The sprite list.
    void ChangeObject(int n);
    void AddSprite();
    void InsertSprite();
    void DeleteCurrent();
    void DeleteAll();

    // The sprite set file (defined in formats/workspace_files.cpp). Both set
    // filePath to path first. A refused load changes nothing else; a failed
    // save leaves any file at path as it was.
    void SaveSpriteSet(const std::string& path);
    void LoadSpriteSet(const std::string& path);
    // Opens the stream that Save writes the temporary file through; empty for
    // a plain file. Tests put a failing stream here.
    TempStreamOpener saveStreamOpener;

    // C output of the set (defined in codegen/workspace_c_output.cpp).
    void GenerateSpriteSetC();

    // Bitmap import.
    void ImportBitmap();

    // The "Map Editor" button: stores with Auto Store/Edit, refuses unless
    // every sprite is 8 x 8, and runs the map editor on a tile set built from
    // the sprites, with mapEditorOpen set for the length of the run.
    void OpenMapEditor();

private:
    // ReadControls, then hold every number the window handed over within the
    // range that keeps palette and set indexes valid.
    bool ReadFields();
    void HoldFieldRanges();
    void ShowModeRanges();

    WorkspaceView* view;
};

}  // namespace tilvane
