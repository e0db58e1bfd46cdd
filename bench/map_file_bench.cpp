// Saving and loading the largest map file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "core/map/map_edit_buffer.h"
#include "formats/map_file.h"
#include "formats/map_load.h"
#include "formats/map_save.h"

namespace tilvane {
namespace {

// A 128 x 128 rotate/scale map, every cell a random tile.
MapEditBuffer MakeLargestMap() {
    MapEditBuffer engine;
    engine.SetTileCount(256);
    engine.SetRotateScale(true);
    engine.ResizeMap(128, 128, false);
    std::minstd_rand random(3);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            engine.SetEntry(x, y, {static_cast<int>(random() % 256), 0, 0});
    return engine;
}

// A folder for the map file, removed afterwards.
struct BenchDir {
    std::string path;
    BenchDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tilvane-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path = pattern;
    }
    ~BenchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

MapDocument BenchDocument() {
    MapDocument document;
    document.rotateScale = true;
    document.sizeIndex = 3;
    document.cSource = {"/home/user/game/maps/", "level", "bg"};
    for (int key = 32; key <= 126; ++key) document.keyMappings.Set(static_cast<uint8_t>(key), key);
    return document;
}

// Save of a 128 x 128 map: the file written whole, synced and renamed.
void BM_SaveMap128(benchmark::State& state) {
    const MapEditBuffer map = MakeLargestMap();
    MapDocument document = BenchDocument();
    BenchDir dir;
    const std::string path = dir.path + "/level.tlm";
    for (auto _ : state) {
        const auto failure = SaveMap(path, map, document);
        if (failure) state.SkipWithError(failure->text.c_str());
    }
}
BENCHMARK(BM_SaveMap128)->Unit(benchmark::kMillisecond);

// Load of the same file into the engine and the window's fields.
void BM_LoadMap128(benchmark::State& state) {
    const MapEditBuffer map = MakeLargestMap();
    MapDocument document = BenchDocument();
    BenchDir dir;
    const std::string path = dir.path + "/level.tlm";
    if (SaveMap(path, map, document)) state.SkipWithError("cannot save the map");
    MapEditBuffer engine;
    engine.SetTileCount(256);
    for (auto _ : state) {
        const MapLoadOutcome outcome = LoadMap(path, false, engine, document);
        if (!outcome.loaded) state.SkipWithError("cannot load the map");
    }
}
BENCHMARK(BM_LoadMap128)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tilvane

BENCHMARK_MAIN();
