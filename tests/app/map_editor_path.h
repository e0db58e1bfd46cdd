#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/export_test_support.h"
#include "core/map/map_editor.h"
#include "support/recording_map_editor_view.h"

namespace tilvane::testing {

// The map editor as a user drives it, on the logic behind its window: the
// main window loads the set and presses "Map Editor"; the window opens with
// the tile set for the first time and its "Load" picks the map file.
struct EditorWithMap {
    StartedWorkspace main;
    RecordingMapEditorView view;
    MapEditor window{view};
    bool opened = false;
    std::vector<Message> loadMessages;  // what the Load showed

    EditorWithMap(const std::string& setPath, const std::string& mapPath) {
        main.ws.LoadSpriteSet(setPath);
        main.view.onMapEditor = [&](const TileSet& tiles) {
            opened = true;
            OpenWith(window, tiles);
            view.fileAnswers.push_back(mapPath);
            window.Load();
            loadMessages = view.messages;
        };
        main.ws.OpenMapEditor();
    }

    bool Loaded() const {
        for (const Message& m : loadMessages)
            if (m.icon == MessageIcon::Error) return false;
        return opened;
    }

    // "Generate C" with the dialog confirmed after the folder was changed to
    // folder (names as the dialog shows them unless given); the messages shown.
    std::vector<Message> GenerateC(const std::filesystem::path& folder,
                                   const std::string& fileName = {},
                                   const std::string& arrayName = {}) {
        view.onGenerateC = [&](CSourceSettings& settings) {
            settings.directory = folder.string() + "/";
            if (!fileName.empty()) settings.fileName = fileName;
            if (!arrayName.empty()) settings.arrayName = arrayName;
            return true;
        };
        view.messages.clear();
        window.GenerateC();
        return view.messages;
    }
};

}  // namespace tilvane::testing
