/*
 * Connects the map editor's Generate C command to its view, which runs the dialog and shows the
 * messages.
 */
#include "codegen/map_c.h"
#include "core/map/map_editor.h"

namespace tilvane {

void MapEditor::GenerateC() {
    const auto runDialog = [this](CSourceSettings& settings) {
        return view->RunGenerateCDialog(settings);
    };
    for (const Message& message : GenerateMapC(document, engine, tiles, runDialog))
        view->ShowMessage(message);
}

}  // namespace tilvane
