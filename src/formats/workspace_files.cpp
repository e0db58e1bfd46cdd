#include <string>

#include "core/atomic_file.h"
#include "core/workspace.h"
#include "formats/read_whole_file.h"
#include "formats/sprite_set_file.h"

namespace tilvane {

namespace {

Message ErrorMessage(std::string text) {
    return {std::move(text), "Error", MessageIcon::Error};
}

std::string DamagedText(const std::string& reason) {
    return "This sprite set file is damaged (" + reason +
           ").\nIt cannot be loaded; the sprite set has not been changed.";
}

std::string VersionText(const std::string& programVersion) {
    return "Cannot load this file.\nYou need at least version " + programVersion +
           "\nof this software";
}

}  // namespace

void Workspace::SaveSpriteSet(const std::string& path) {
    filePath = path;
    // A file the loader would refuse is no save at all.
    if (spriteSet.Count() > kMaxSpriteSetCount) {
        view->ShowMessage(ErrorMessage("This sprite set has more than " +
                                       std::to_string(kMaxSpriteSetCount) +
                                       " sprites\nand cannot be saved."));
        return;
    }
    // The temporary file comes first: a path that cannot be created must fail
    // before the Store changes the set.
    AtomicFile file;
    if (!file.Open(path, saveStreamOpener)) {
        view->ShowMessage(ErrorMessage("Failed to open file"));
        return;
    }
    if (autoStoreEdit) StoreSprite();
    if (file.Commit(FormatSpriteSetFile(spriteSet, cSource)) != WriteOutcome::Written) {
        view->ShowMessage(ErrorMessage(
            "Failed to write file.\nThe sprite set was not saved; any file\nalready there is "
            "unchanged."));
    }
}

void Workspace::LoadSpriteSet(const std::string& path) {
    filePath = path;
    const FileBytes file = ReadWholeFile(path, kMaxSpriteSetFileBytes);
    if (file.status == FileReadStatus::CannotOpen) {
        view->ShowMessage(ErrorMessage("Failed to open file"));
        return;
    }
    if (file.status == FileReadStatus::TooLarge) {
        view->ShowMessage(ErrorMessage(DamagedText(
            "it is larger than " + std::to_string(kMaxSpriteSetFileBytes >> 20) + " MB")));
        return;
    }

    SpriteSetReadResult read = ReadSpriteSetFile(file.bytes);
    switch (read.status) {
        case SpriteSetReadStatus::NotSpriteSetFile:
            view->ShowMessage(ErrorMessage("Not a Tilvane Sprite File!"));
            return;
        case SpriteSetReadStatus::NewerVersion:
            view->ShowMessage(ErrorMessage(VersionText(read.detail)));
            return;
        case SpriteSetReadStatus::Damaged:
            view->ShowMessage(ErrorMessage(DamagedText(read.detail)));
            return;
        case SpriteSetReadStatus::Loaded:
            break;
    }

    spriteSet = std::move(read.document.set);
    cSource = std::move(read.document.cSource);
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
