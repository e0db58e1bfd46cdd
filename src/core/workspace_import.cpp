#include <algorithm>
#include <utility>

#include "core/bitmap_import.h"
#include "core/workspace.h"

namespace tilvane {

namespace {

constexpr const char* kModeMismatch =
    "Can't currently import a bitmap of 256 colours\nto 16 colour sprites and visa versa\n";

}  // namespace

// The sprites are placed as one Add or Insert Here per sprite would place
// them, but in one move and with one window update: the set, the object
// numbers and the edit buffer end as after those commands.
void Workspace::ImportBitmap() {
    ImportRequest request;
    request.sixteenColourMode = Is16Colour();
    if (!view->RunImportDialog(request) || request.bitmap == nullptr) return;
    const IndexedBitmap& bitmap = *request.bitmap;
    ImportSettings settings = request.settings;

    if (!ColourCountFitsMode(bitmap, Is16Colour())) {
        view->ShowMessage({kModeMismatch, "Lazy Coder Error", MessageIcon::Error});
        return;
    }
    // A set that could not be saved, and over 4 KB a sprite, refused before
    // a sprite is cut.
    if (spriteSet.Count() + ImportGridFor(bitmap, settings).Count() > kMaxSpriteSetCount) {
        view->ShowMessage(TooManySpritesMessage());
        return;
    }
    // Add and Insert Here each read the controls and stop when they fail;
    // reading once before anything changes keeps a failed check from leaving
    // half an import, or a cut sprite over an existing one.
    if (!ReadFields()) return;
    settings.intoPalette = std::clamp(settings.intoPalette, 0, kBankCount - 1);

    view->SetWaitCursor(true);
    if (autoStoreEdit) StoreSprite();
    if (settings.importPalette)
        CopyBitmapPalette(bitmap, Is16Colour(), settings.intoPalette, spriteSet.palette);

    std::vector<Sprite> sprites = CutSprites(bitmap, settings, Is16Colour());
    if (!sprites.empty()) {
        const int count = static_cast<int>(sprites.size());
        const int position = !settings.insertInFront ? spriteSet.Count()
                             : currentObject > 1     ? currentObject - 1
                                                     : 0;
        // Insert Here's own Store would store the same buffer a second time.
        spriteSet.InsertAt(position, count, spriteSet.MakeBlankSprite());
        objectCount = spriteSet.Count();
        view->EnableDeleteCurrent(true);
        view->SetObjectRange(objectCount);
        view->WriteControls();
        // With the option on, each Insert Here loads its blank sprite into the
        // buffer, and the final Edit keeps the last such load as its undo copy.
        if (settings.insertInFront && autoStoreEdit) EditSprite();
        for (int k = 0; k < count; ++k)
            spriteSet.At(position + k) = std::move(sprites[static_cast<size_t>(k)]);
    }
    view->SetWaitCursor(false);

    ApplyBufferPalette();
    ChangeColourNumbers();
    RefreshPreview();
    EditSprite();
}

}  // namespace tilvane
