#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/export_test_support.h"
#include "core/colour.h"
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

// Every cell of the loaded map as the editor draws it (the tile images of the
// opened set, mirrored by the entry's flips) against a picture of width x
// height pixels: inside it each pixel is expected(x, y); beyond it every cell
// is the blank entry.
inline void ExpectTheMapShowsThePicture(EditorWithMap& editor, int width, int height,
                                        const std::function<ScreenColour(int, int)>& expected) {
    const TileMap& shown = editor.window.engine.Map();
    int wrongPixels = 0;
    int wrongBlanks = 0;
    for (int row = 0; row < shown.Height(); ++row) {
        for (int column = 0; column < shown.Width(); ++column) {
            const MapEntry entry = editor.window.engine.DisplayedEntry(column, row);
            if (column * 8 >= width || row * 8 >= height) {
                wrongBlanks += entry == MapEntry{} ? 0 : 1;
                continue;
            }
            ASSERT_LT(entry.tile, editor.window.tiles.Count());
            const auto& image = editor.window.tiles.tileImages[static_cast<size_t>(entry.tile)];
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 8; ++x) {
                    const int fromX = entry.hFlip ? 7 - x : x;
                    const int fromY = entry.vFlip ? 7 - y : y;
                    wrongPixels += image[static_cast<size_t>(fromY * 8 + fromX)] ==
                                           expected(column * 8 + x, row * 8 + y)
                                       ? 0
                                       : 1;
                }
            }
        }
    }
    EXPECT_EQ(wrongPixels, 0);
    EXPECT_EQ(wrongBlanks, 0);
}

}  // namespace tilvane::testing
