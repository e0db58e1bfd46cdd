#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/export_options.h"
#include "core/map/map_editor.h"
#include "core/map/map_editor_view.h"
#include "core/message.h"
#include "core/sprite_set.h"
#include "formats/sprite_set_load.h"

namespace tilvane {

// The sprite set file at path as the main window's "Map Editor" button takes
// it: every sprite 8 x 8, told from each record's size before a sprite is
// made (a small file of many tiny sprites would take hundreds of MB). On a
// refusal document is empty and failure names the file.
SpriteSetLoad LoadMapTileSet(const std::string& path);

// The map editor window with no window, as the command drives it: the Load
// dialog picks the map file, the messages are kept, and everything else is a
// null window's.
class CommandMapEditorView : public NullMapEditorView {
  public:
    explicit CommandMapEditorView(std::string mapPath) : mapPath(std::move(mapPath)) {}

    std::optional<std::string> ChooseMapFile(bool save, const std::string&) override {
        if (save) return std::nullopt;
        return mapPath;
    }
    void ShowMessage(const Message& message) override { messages.push_back(message); }

    std::vector<Message> messages;

  private:
    std::string mapPath;
};

// The main window's "Map Editor" button hands the window the tile set, then
// the window opens for the first time and its "Load" reads mapPath. messages
// holds what it showed, each naming the map file.
struct CommandMapEditor {
    CommandMapEditor(const SpriteSet& tileSet, const std::string& mapPath);

    CommandMapEditorView view;
    MapEditor editor{view};
    std::vector<Message> messages;
};

// tilvane-export map: the C that the map editor's Generate C writes for the
// map file options.input when the editor was opened with the sprite set
// options.tilesPath and the file then loaded. The folder, file and array
// names are the dialog's, which the command line's -d, -f and -a replace.
// 0 when both files were written, 1 otherwise; messages on err.
int RunMapExport(const ExportOptions& options, std::ostream& out, std::ostream& err);

}  // namespace tilvane
