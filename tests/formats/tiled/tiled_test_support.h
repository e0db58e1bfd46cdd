#pragma once

#include <map>
#include <string>
#include <vector>

#include "formats/tiled/tiled_map.h"
#include "support/temp_dir.h"

namespace tilvane::testing {

inline const std::string kTiledFixtures =
    std::string(TILVANE_TEST_DATA_DIR) + "/formats/tiled/fixtures/";

// External tile set files served from memory; any other path is read from the disk.
struct MemoryTiledFiles {
    std::map<std::string, std::string> files;
    std::vector<std::string> asked;

    TiledFileSource Source() {
        return [this](const std::string& path) {
            asked.push_back(path);
            const auto found = files.find(path);
            if (found == files.end()) return ReadTiledFileFromDisk(path);
            return TiledFileBytes{found->second, ""};
        };
    }
};

// A map file read through ReadTiledMap as the command reads it.
inline TiledMapRead ReadTiledFixture(const std::string& name, const std::string& layer = "") {
    const std::string path = kTiledFixtures + name;
    return ReadTiledMap(ReadFileBytes(path), path, layer, ReadTiledFileFromDisk);
}

// An orthogonal .tmx of 8 x 8 tiles around the given tile sets and layers,
// its path in the fixtures folder so that images are found there.
inline std::string Tmx(const std::string& inside, int width = 4, int height = 3,
                       const std::string& extra = "") {
    return "<?xml version=\"1.0\"?>\n<map orientation=\"orthogonal\" width=\"" +
           std::to_string(width) + "\" height=\"" + std::to_string(height) +
           "\" tilewidth=\"8\" tileheight=\"8\" infinite=\"0\"" + extra + ">\n" + inside +
           "</map>\n";
}

inline std::string CsvLayer(const std::string& csv, const std::string& name = "ground") {
    return " <layer name=\"" + name + "\">\n  <data encoding=\"csv\">" + csv +
           "</data>\n </layer>\n";
}

inline const std::string kTiles8 =
    " <tileset firstgid=\"1\" name=\"tiles\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"4\" "
    "columns=\"2\">\n  <image source=\"tiles8.png\"/>\n </tileset>\n";

}  // namespace tilvane::testing
