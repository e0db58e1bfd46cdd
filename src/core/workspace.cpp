/*
 * Carries out the editor's commands between the view's controls, the edit buffer and the sprite
 * set. A command usually reads the controls into the fields, holds them in range, and then updates
 * the buffer and the view. Fields set by the code must be written to the controls before the next
 * reading, or the old control values come back. Editing copies a sprite into the buffer, and
 * storing replaces the sprite in the set.
 */
#include "core/workspace.h"

#include <algorithm>

#include "core/sprite_shape.h"

namespace tilvane {

void NullWorkspaceView::SetObjectPosition(int n) {
    if (workspace) workspace->ChangeObject(n);
}

// Keeps only the address, so the view must outlive the workspace.
Workspace::Workspace(WorkspaceView& view) : view(&view) {}

// Number 5 with palette 3 is entry 53 in 16-colour mode.
int Workspace::ColourIndex(int number) const {
    return Is16Colour() ? number + kBankSize * paletteNumber : number;
}

std::vector<PaletteEntry> Workspace::BufferPalette() const {
    if (!Is16Colour()) return {spriteSet.palette.begin(), spriteSet.palette.end()};
    const auto first = spriteSet.palette.begin() + kBankSize * paletteNumber;
    return {first, first + kBankSize};
}

// When the reading fails, the fields are not held in range, and most callers stop.
bool Workspace::ReadFields() {
    if (!view->ReadControls()) return false;
    HoldFieldRanges();
    return true;
}

void Workspace::HoldFieldRanges() {
    // The window's checks stop typed values; these hold the values that reach
    // the fields any other way (a loaded set of the other mode, say), so no
    // index passes the buffer palette, the 256 entries or the set.
    foregroundNumber = std::clamp(foregroundNumber, 0, MaxColourNumber());
    backgroundNumber = std::clamp(backgroundNumber, 0, MaxColourNumber());
    paletteNumber = Is16Colour() ? std::clamp(paletteNumber, 0, kBankCount - 1) : 0;
    toolIndex = std::clamp(toolIndex, 0, kToolCount - 1);
    shapeIndex = std::clamp(shapeIndex, 0, kShapeCount - 1);
    // Refreshed first, as it is the upper limit for currentObject, which counts from 1; the set
    // must have a sprite.
    objectCount = spriteSet.Count();
    currentObject = std::clamp(currentObject, 1, objectCount);
}

void Workspace::ShowModeRanges() {
    view->EnablePaletteControls(Is16Colour());
    view->SetColourNumberRange(MaxColourNumber());
}

void Workspace::Start() {
    // The set already holds the initial palette: it was made with it.
    ApplyBufferPalette();
    view->ShowBackground(spriteSet.palette[static_cast<size_t>(BackgroundIndex())]);
    view->ShowForeground(spriteSet.palette[static_cast<size_t>(ForegroundIndex())]);
    view->SetColourNumberRange(MaxColourNumber());
    view->SetObjectRange(objectCount);
    view->EnablePaletteControls(Is16Colour());
    view->EnableDeleteCurrent(false);
    editBuffer.SetShape(8, 8, true);
    // Until this is set, the colour, palette and mode handlers return without touching the buffer.
    initialised = true;
    view->WriteControls();
    RefreshPreview();
}

bool Workspace::Exit() { return ReadFields(); }

// Builds a new sprite, so bank, name and the pixels outside the image are replaced too.
void Workspace::StoreSprite() {
    Sprite s;
    s.SetSize(editBuffer.Width(), editBuffer.Height());
    for (int y = 0; y < editBuffer.Height(); ++y)
        for (int x = 0; x < editBuffer.Width(); ++x) s.SetPixel(x, y, editBuffer.StoredPixel(x, y));
    s.SetBank(paletteNumber);
    // In 256-colour mode this adds 16 x bank to the pixels; HoldFieldRanges keeps paletteNumber at
    // 0 there, so they stay as drawn.
    s.SetColourMode(Is16Colour());
    s.SetName(view->GetNameText());
    spriteSet.At(currentObject - 1) = s;
    RefreshPreview();
}

void Workspace::EditSprite() {
    const Sprite c = spriteSet.At(currentObject - 1);
    editBuffer.SetShape(c.GetWidth(), c.GetHeight(), true);
    for (int y = 0; y < c.GetHeight(); ++y)
        for (int x = 0; x < c.GetWidth(); ++x) editBuffer.SetPixel(x, y, c.GetPixel(x, y));
    editBuffer.RepaintAll();
    // A size without a row leaves the shape list as it was.
    if (const auto row = FindShape(c.GetWidth(), c.GetHeight())) shapeIndex = *row;
    paletteNumber = c.GetBank();
    HoldFieldRanges();
    view->SetNameText(c.GetName());
    // Must come before the two calls below: they read the controls again and would bring back the
    // previous palette number.
    view->WriteControls();
    if (Is16Colour()) {
        ChangeColourNumbers();
        ChangePaletteNumber();
    }
}

void Workspace::RefreshPreview() {
    preview.fill(ScreenColour{});
    const Sprite& sprite = spriteSet.At(currentObject - 1);
    for (int y = 0; y < sprite.GetHeight(); ++y) {
        for (int x = 0; x < sprite.GetWidth(); ++x) {
            const int index = sprite.DisplayIndex(x, y);
            // An entry past 255, such as pixel 200 in bank 4 (264), keeps the fill colour.
            if (index < kPaletteSize)
                preview[static_cast<size_t>(y * kPreviewSide + x)] =
                    ToScreenColour(spriteSet.palette[static_cast<size_t>(index)]);
        }
    }
    view->ShowPreview();
}

void Workspace::RefreshColours() {
    view->ShowBackground(spriteSet.palette[static_cast<size_t>(BackgroundIndex())]);
    view->ShowForeground(spriteSet.palette[static_cast<size_t>(ForegroundIndex())]);
}

void Workspace::ApplyBufferPalette() { editBuffer.SetPalette(BufferPalette()); }

void Workspace::ChangeColourNumbers() {
    if (!initialised || !ReadFields()) return;
    editBuffer.SetForeground(foregroundNumber);
    editBuffer.SetBackground(backgroundNumber);
    RefreshColours();
}

void Workspace::ChangePaletteNumber() {
    if (!initialised || !ReadFields()) return;
    // The swatches depend on the bank as well, so they are refreshed with the palette.
    ChangeColourNumbers();
    ApplyBufferPalette();
}

void Workspace::ChooseColour(std::optional<ScreenColour> chosen) {
    if (!ReadFields() || !chosen) return;
    auto& entry = spriteSet.palette[static_cast<size_t>(ForegroundIndex())];
    entry = FromScreenColour(*chosen);
    ApplyBufferPalette();
    // Shows the stored entry rather than the chosen colour, so the swatch matches what the palette
    // holds.
    view->ShowForeground(entry);
}

void Workspace::ChangeShape() {
    // Goes on even when the reading stopped early: shapeIndex then holds its
    // old value.
    ReadFields();
    const SpriteShape& shape = ShapeAt(shapeIndex);
    editBuffer.SetShape(shape.width, shape.height, true);
}

void Workspace::ToggleColourMode(bool sixteenColours) {
    // Taken before the controls are read, since reading can already change the mode.
    const int previous = spriteSet.is16Colour;
    if (!initialised) return;
    if (!view->ReadControls()) {
        // The check box has already changed; put it back, or a later reading
        // would switch the set's mode without converting its sprites.
        spriteSet.is16Colour = previous;
        view->WriteControls();
        return;
    }
    spriteSet.is16Colour = sixteenColours ? 1 : 0;

    const char* question = sixteenColours
                               ? "Sprite data will be mangled (colour info lost).\n"
                                 "Current edit will be cleared.\nContinue?"
                               : "Current edit will be cleared.\nContinue?";
    if (!view->AskYesNo(question, "Warning")) {
        spriteSet.is16Colour = previous;
        view->WriteControls();
        return;
    }

    // Going to 256 colours, each sprite takes its own bank into its pixels; going to 16, the high
    // four bits are lost.
    for (int i = 0; i < spriteSet.Count(); ++i) spriteSet.At(i).SetColourMode(sixteenColours);
    ShowModeRanges();
    paletteNumber = 0;
    foregroundNumber = 1;
    backgroundNumber = 0;
    HoldFieldRanges();
    view->WriteControls();
    // In 256-colour mode EditSprite does not pass the palette to the buffer, so it has to happen
    // here.
    ChangeColourNumbers();
    ChangePaletteNumber();
    EditSprite();
    view->WriteControls();
}

void Workspace::ChangeTool() {
    if (ReadFields()) editBuffer.SetTool(static_cast<ToolMode>(toolIndex));
}

void Workspace::ChangeAutoStoreEdit() { ReadFields(); }

void Workspace::UndoKey() {
    // While the map editor is open, the key leaves the sprite buffer alone.
    if (!mapEditorOpen) editBuffer.Undo();
}

}  // namespace tilvane
