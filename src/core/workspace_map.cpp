#include "core/map/tile_set.h"
#include "core/workspace.h"

namespace tilvane {

void Workspace::OpenMapEditor() {
    // The sprite being drawn becomes a tile as it stands.
    if (autoStoreEdit) StoreSprite();
    if (!AllSpritesAreTiles(spriteSet)) {
        view->ShowMessage(TileSizeMessage());
        return;
    }
    const TileSet tiles = BuildTileSet(spriteSet);
    mapEditorOpen = true;
    view->RunMapEditor(tiles);
    mapEditorOpen = false;
}

}  // namespace tilvane
