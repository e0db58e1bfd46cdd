/*
 * Times the making of the C header and source text for a sprite set of 4,194,304 random pixels.
 * The set is built once, before the timed loop, and each iteration formats both texts from it in
 * memory, with no file written.
 */
#include <benchmark/benchmark.h>

#include <random>

#include "codegen/sprite_set_c.h"

namespace tilvane {
namespace {

// 1024 sprites of 64 x 64 in 256-colour mode: the largest set a GBA program
// takes in, about 14 MB of source text.
SpriteSet MakeLargeSet() {
    // A fixed seed keeps the pixels, and so the length of the text, the same from run to run.
    std::minstd_rand random(1);
    SpriteSet set;
    set.is16Colour = 0;
    set.palette = MakeInitialPalette();
    Sprite sprite;
    sprite.SetSize(64, 64);
    for (int i = 0; i < 1024; ++i) {
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) sprite.SetPixel(x, y, static_cast<int>(random() & 0xFF));
        sprite.SetName("sprite " + std::to_string(i));
        set.Append(sprite);
    }
    return set;
}

void BM_SpriteSetC(benchmark::State& state) {
    const SpriteSet set = MakeLargeSet();
    const CSourceSettings settings{"", "sprites", "sprites"};
    size_t bytes = 0;
    for (auto _ : state) {
        const SpriteSetHeaderText header = FormatSpriteSetHeader(set, settings);
        const std::string source = FormatSpriteSetSource(set, settings);
        bytes = header.text.size() + source.size();
        benchmark::DoNotOptimize(header.text.data());
        benchmark::DoNotOptimize(source.data());
    }
    // Throughput here counts the text produced, header and source together, not the pixels read.
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}
BENCHMARK(BM_SpriteSetC)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tilvane

BENCHMARK_MAIN();
