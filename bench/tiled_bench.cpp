// Reading, importing and writing the largest Tiled map.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "formats/tiled/tiled_import.h"
#include "formats/tiled/tiled_map.h"
#include "formats/tiled/tiled_writer.h"

namespace tilvane {
namespace {

// 256 different 8 x 8 tiles, 16 to a row, and a 128 x 128 map of them.
SpriteSet Tiles() {
    SpriteSet set = SpriteSet::MakeInitial();
    set.Clear();
    set.is16Colour = 0;
    for (int t = 0; t < 256; ++t) {
        Sprite s = set.MakeBlankSprite();
        for (int i = 0; i < 64; ++i) s.SetPixel(i % 8, i / 8, (t + i * 7) % 256);
        set.Append(s);
    }
    return set;
}

TiledMapOut LargestMap(const SpriteSet& set) {
    TiledMapOut map;
    map.width = 128;
    map.height = 128;
    std::minstd_rand random(5);
    for (int i = 0; i < 128 * 128; ++i)
        map.entries.push_back({static_cast<int>(random() % 256), 0, 0});
    map.set = &set;
    map.tileSetName = "tiles";
    map.imageSource = "tiles.png";
    return map;
}

IndexedImage Sheet(const SpriteSet& set) {
    IndexedImage image;
    image.bitmap.emplace();
    DecodedBitmap& b = *image.bitmap;
    b.width = 128;
    b.height = 128;
    b.palette.resize(256);
    b.pixels.resize(128 * 128);
    for (int t = 0; t < 256; ++t)
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                b.pixels[static_cast<size_t>(t % 16 * 8 + x + (t / 16 * 8 + y) * 128)] =
                    static_cast<uint8_t>(set.At(t).GetPixel(x, y));
    return image;
}

// The .tmx of a 128 x 128 map read and its CSV layer decoded.
void BM_ReadTiledMap128(benchmark::State& state) {
    const SpriteSet set = Tiles();
    const std::string text = FormatTmx(LargestMap(set));
    for (auto _ : state) {
        const TiledMapRead read = ReadTiledMap(text, "level.tmx", "", ReadTiledFileFromDisk);
        if (!read.map) state.SkipWithError(read.failure.text.c_str());
        benchmark::DoNotOptimize(read.map);
    }
}
BENCHMARK(BM_ReadTiledMap128)->Unit(benchmark::kMillisecond);

// The same map made into a 256-tile set and a rotate/scale map.
void BM_ImportTiledMap128(benchmark::State& state) {
    const SpriteSet set = Tiles();
    const TiledMapRead read =
        ReadTiledMap(FormatTmx(LargestMap(set)), "level.tmx", "", ReadTiledFileFromDisk);
    const IndexedImage sheet = Sheet(set);
    for (auto _ : state) {
        const TiledImport imported = ImportTiledMap(
            *read.map, {256, std::nullopt, true},
            [&](const std::string&, const std::optional<BitmapColour>&) { return sheet; });
        if (imported.failure) state.SkipWithError(imported.failure->text.c_str());
        benchmark::DoNotOptimize(imported.set);
    }
}
BENCHMARK(BM_ImportTiledMap128)->Unit(benchmark::kMillisecond);

// to-tiled's texts for the map: the .tmx and the tile set image.
void BM_WriteTiledMap128(benchmark::State& state) {
    const SpriteSet set = Tiles();
    const TiledMapOut map = LargestMap(set);
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatTmx(map));
        benchmark::DoNotOptimize(FormatTileSheetPng(set));
    }
}
BENCHMARK(BM_WriteTiledMap128)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tilvane

BENCHMARK_MAIN();
