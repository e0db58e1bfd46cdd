#include "codegen/sprite_set_c.h"
#include "core/workspace.h"

namespace tilvane {

void Workspace::GenerateSpriteSetC() {
    // The folder of the set's own file wins over one chosen earlier.
    if (!filePath.empty()) cSource.directory = DirectoryOfPath(filePath);
    if (!view->RunGenerateCDialog(cSource)) return;
    if (autoStoreEdit) StoreSprite();
    const SpriteSetCResult result = WriteSpriteSetC(spriteSet, cSource);
    for (const Message& message : SpriteSetCMessages(result)) view->ShowMessage(message);
}

}  // namespace tilvane
