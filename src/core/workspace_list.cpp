/*
 * Selects, adds, inserts and deletes sprites while keeping objectCount, currentObject and the
 * window's controls in step with the set. Adding, inserting and deleting begin with ReadFields and
 * leave the set alone when it fails. With autoStoreEdit on, the edit buffer is stored before the
 * selection or positions shift, and reloaded afterwards.
 */
#include "core/workspace.h"

namespace tilvane {

void Workspace::ChangeObject(int n) {
    if (!initialised) return;
    // currentObject still names the sprite being left.
    if (autoStoreEdit && !deleting) StoreSprite();
    if (!ReadFields()) return;
    // Set after ReadFields, which copies the controls into the fields and could overwrite it.
    currentObject = n;
    HoldFieldRanges();
    if (autoStoreEdit) EditSprite();
    RefreshPreview();
}

void Workspace::AddSprite() {
    if (!ReadFields()) return;
    spriteSet.Append(spriteSet.MakeBlankSprite());
    objectCount = spriteSet.Count();
    view->EnableDeleteCurrent(true);
    view->SetObjectRange(objectCount);
    view->WriteControls();
}

void Workspace::InsertSprite() {
    if (!ReadFields()) return;
    // Object numbers start at 1 and set positions at 0: with object 3 current, the blank goes in
    // at position 2 and becomes object 3.
    const int position = currentObject > 1 ? currentObject - 1 : 0;
    if (autoStoreEdit) StoreSprite();
    spriteSet.InsertAt(position, spriteSet.MakeBlankSprite());
    objectCount = spriteSet.Count();
    view->EnableDeleteCurrent(true);
    view->SetObjectRange(objectCount);
    view->WriteControls();
    if (autoStoreEdit) EditSprite();
    RefreshPreview();
}

void Workspace::DeleteCurrent() {
    if (!ReadFields()) return;
    // The button is disabled then; the set never goes empty.
    if (spriteSet.Count() <= 1) return;
    // Moving the spin below runs ChangeObject, which would otherwise store the deleted sprite,
    // still in the edit buffer, over a surviving one.
    deleting = true;
    spriteSet.RemoveAt(currentObject > 1 ? currentObject - 1 : 0);
    objectCount = spriteSet.Count();
    view->WriteControls();
    view->EnableDeleteCurrent(objectCount != 1);
    view->SetObjectRange(objectCount);
    if (currentObject > objectCount) {
        currentObject = objectCount;
        view->SetObjectPosition(objectCount);
    }
    RefreshPreview();
    if (autoStoreEdit) EditSprite();
    deleting = false;
}

void Workspace::DeleteAll() {
    if (!ReadFields()) return;
    if (!view->AskYesNo("Sure ?", "Question")) return;
    spriteSet.Clear();
    spriteSet.Append(spriteSet.MakeBlankSprite());
    currentObject = 1;
    objectCount = 1;
    view->WriteControls();
    view->EnableDeleteCurrent(false);
    view->SetObjectRange(1);
    RefreshPreview();
    EditSprite();
}

}  // namespace tilvane
