#include <string>
#include <utility>

#include "core/workspace.h"
#include "formats/sprite_set_load.h"
#include "formats/sprite_set_save.h"

namespace tilvane {

void Workspace::SaveSpriteSet(const std::string& path) {
    filePath = path;
    // The temporary file comes first: a path that cannot be created must fail
    // before the Store changes the set.
    SpriteSetSave save;
    if (auto refusal = save.Open(path, spriteSet, saveStreamOpener)) {
        view->ShowMessage(*refusal);
        return;
    }
    if (autoStoreEdit) StoreSprite();
    if (auto failure = save.Commit(spriteSet, cSource)) view->ShowMessage(*failure);
}

void Workspace::LoadSpriteSet(const std::string& path) {
    filePath = path;
    SpriteSetLoad load = LoadSpriteSetFile(path);
    if (!load.document) {
        view->ShowMessage(load.failure);
        return;
    }

    spriteSet = std::move(load.document->set);
    cSource = std::move(load.document->cSource);
    objectCount = spriteSet.Count();

    currentObject = 1;
    if (!Is16Colour()) paletteNumber = 0;
    // The colour numbers of a 256-colour set may lie above 15; hold them before
    // anything shows or uses them.
    HoldFieldRanges();
    view->WriteControls();
    view->SetObjectRange(objectCount);
    ShowModeRanges();
    view->EnableDeleteCurrent(objectCount > 1);
    ApplyBufferPalette();
    ChangeColourNumbers();
    RefreshPreview();
    if (autoStoreEdit) EditSprite();
}

}  // namespace tilvane
