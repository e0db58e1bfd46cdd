// The map C output of the largest maps of each kind.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "codegen/map_c.h"
#include "core/map/map_edit_buffer.h"
#include "core/map/map_size_table.h"

namespace tilvane {
namespace {

// A map of the kind and size row, every cell a random tile (and flips in a
// text map), with its layout for the C output.
struct BenchMap {
    MapEditBuffer engine;
    MapCLayout layout;
    std::vector<Sprite> sprites;

    BenchMap(bool rotateScale, int sizeIndex, int tiles) {
        const MapSize size = MapSizeTable::SizeOf(rotateScale, sizeIndex);
        layout = {rotateScale, sizeIndex, size.width, size.height, !rotateScale};
        engine.SetTileCount(tiles);
        engine.ResizeMap(size.width, size.height, false);
        std::minstd_rand random(3);
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x)
                engine.SetEntry(x, y,
                                {static_cast<int>(random() % static_cast<unsigned>(tiles)),
                                 static_cast<uint8_t>(random() & 1),
                                 static_cast<uint8_t>(random() & 1)});
        engine.SetRotateScale(rotateScale);
        for (int t = 0; t < tiles; ++t) {
            sprites.emplace_back();
            sprites.back().SetColourMode(true);
            sprites.back().SetBank(t % 16);
        }
    }
};

void RunMapC(benchmark::State& state, const BenchMap& map) {
    const CSourceSettings settings{"", "level", "bg"};
    size_t bytes = 0;
    for (auto _ : state) {
        const MapCData data = MapCValues(map.engine, map.layout, map.sprites);
        const std::string header = FormatMapHeader(settings, map.layout, data.values.size());
        const std::string source = FormatMapSource(settings, data.values);
        bytes = header.size() + source.size();
        benchmark::DoNotOptimize(header.data());
        benchmark::DoNotOptimize(source.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}

// The largest map: 1024x1024 pixels, 8192 values.
void BM_MapCRotateScale1024(benchmark::State& state) {
    RunMapC(state, BenchMap(true, 3, 256));
}
BENCHMARK(BM_MapCRotateScale1024)->Unit(benchmark::kMicrosecond);

// A 512x512 text map in 16 colours, banks from 1024 tiles: 4096 values.
void BM_MapCText512(benchmark::State& state) {
    RunMapC(state, BenchMap(false, 3, 1024));
}
BENCHMARK(BM_MapCText512)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tilvane

BENCHMARK_MAIN();
