/*
 * Runs the map editor's Save and Load: the view gives a path, the file work runs under the wait
 * cursor, and the view then shows any messages.
 */
#include "core/map/map_editor.h"
#include "formats/map_load.h"
#include "formats/map_save.h"

namespace tilvane {

void MapEditor::Save() {
    const auto path = view->ChooseMapFile(true, document.mapFilePath);
    if (!path) return;
    view->SetWaitCursor(true);
    const auto failure = SaveMap(*path, engine, document, saveStreamOpener);
    view->SetWaitCursor(false);
    if (failure) view->ShowMessage(*failure);
}

void MapEditor::Load() {
    const auto path = view->ChooseMapFile(false, document.mapFilePath);
    if (!path) return;
    view->SetWaitCursor(true);
    const MapLoadOutcome outcome = LoadMap(*path, tiles.is16Colour, engine, document);
    view->SetWaitCursor(false);
    for (const Message& message : outcome.messages) view->ShowMessage(message);
    // Tested after the messages are shown, because a refused load carries its reason there.
    if (!outcome.loaded) return;
    droppedNames = outcome.droppedNames;
    view->WriteControls();
    ApplyMapKind();
}

}  // namespace tilvane
