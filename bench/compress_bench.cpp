// The BIOS compression encoders on 1 MB of 4-bit tile data and on a
// 128 x 128 rotate/scale map.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "codegen/compress/compression.h"
#include "codegen/compress/huffman.h"
#include "codegen/compress/lz77.h"
#include "codegen/compress/rle.h"

namespace tilvane {
namespace {

// 1 MB of 16-colour tiles cut from a drawn picture (2048 x 1024 pixels):
// filled circles and bands of colour with outlines and a sprinkle of noise,
// in the GBA's tile order, two pixels a byte.
const std::vector<uint8_t>& TileData() {
    // Built on the first call and then shared by the three tile benchmarks. The call is an
    // argument of Run, so the building falls outside the timed loop.
    static const std::vector<uint8_t> data = [] {
        constexpr int kWidth = 2048;
        constexpr int kHeight = 1024;
        std::vector<uint8_t> picture(static_cast<size_t>(kWidth * kHeight));
        // The fixed seed and plain remainders give the same picture on every run, which keeps
        // times and ratios comparable. Adding or reordering draws changes the data.
        std::mt19937 random(9);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                picture[static_cast<size_t>(y * kWidth + x)] = static_cast<uint8_t>(1 + (y / 24) % 3);
        for (int shape = 0; shape < 900; ++shape) {
            const int cx = static_cast<int>(random() % kWidth);
            const int cy = static_cast<int>(random() % kHeight);
            const int r = 4 + static_cast<int>(random() % 40);
            const auto colour = static_cast<uint8_t>(random() % 16);
            // The bounds are clipped to the picture: a centre at 2 with radius 10 starts at 0, not
            // -8.
            for (int y = std::max(0, cy - r); y < std::min(kHeight, cy + r); ++y) {
                for (int x = std::max(0, cx - r); x < std::min(kWidth, cx + r); ++x) {
                    const int d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                    if (d > r * r) continue;
                    // Squared distances avoid a root. With r = 10, d from 82 to 100 is outline in
                    // colour 15 and d up to 81 is filled.
                    const bool edge = d > (r - 1) * (r - 1);
                    picture[static_cast<size_t>(y * kWidth + x)] = edge ? 15 : colour;
                }
            }
        }
        // 41,943 writes, about 2% of the pixels; a pixel may be hit more than once.
        for (int i = 0; i < kWidth * kHeight / 50; ++i)
            picture[random() % picture.size()] = static_cast<uint8_t>(random() % 16);
        std::vector<uint8_t> tiles;
        tiles.reserve(picture.size() / 2);
        // Tiles go left to right, then down, each as 8 rows of 4 bytes. 256 x 128 tiles of 32
        // bytes make 1,048,576 bytes.
        for (int ty = 0; ty < kHeight / 8; ++ty)
            for (int tx = 0; tx < kWidth / 8; ++tx)
                for (int y = 0; y < 8; ++y)
                    for (int x = 0; x < 8; x += 2) {
                        const size_t at = static_cast<size_t>((ty * 8 + y) * kWidth + tx * 8 + x);
                        // The left pixel takes the low four bits: 3 then 10 gives 0xA3. Colours
                        // must stay below 16, or the left pixel would spill into the right one's
                        // bits.
                        tiles.push_back(static_cast<uint8_t>(picture[at] | picture[at + 1] << 4));
                    }
        return tiles;
    }();
    return data;
}

// A 128 x 128 rotate/scale map of 8-bit tile numbers: regions of a few tiles
// each, as a level is laid out.
const std::vector<uint8_t>& RotateScaleMap() {
    static const std::vector<uint8_t> data = [] {
        std::vector<uint8_t> map(128 * 128);
        std::mt19937 random(4);
        for (int y = 0; y < 128; ++y) {
            for (int x = 0; x < 128; ++x) {
                // Regions are 16 cells wide and 12 high, eight to a row, each using four tile
                // numbers. Cell (20, 13) is in region 9 with pattern 2, so it gets tile 38.
                // Numbers past 255 wrap.
                const int region = (x / 16) + (y / 12) * 8;
                const int pattern = static_cast<int>((x + 2 * y) % 4);
                // About one cell in 13 gets a random tile. The second draw happens only for those
                // cells, so changing the rate shifts the whole sequence after it.
                map[static_cast<size_t>(y * 128 + x)] = static_cast<uint8_t>(
                    random() % 13 == 0 ? random() % 256 : (region * 4 + pattern) % 256);
            }
        }
        return map;
    }();
    return data;
}

// Times encode on the whole of data, including the allocation and release of its result. data must
// not be empty, as the ratio divides by its size.
template <typename Encode>
void Run(benchmark::State& state, const std::vector<uint8_t>& data, Encode encode) {
    size_t size = 0;
    for (auto _ : state) {
        std::vector<uint8_t> stream = encode(data);
        size = stream.size();
        benchmark::DoNotOptimize(stream.data());
    }
    // Throughput counts input bytes, not encoded ones, so encoders can be compared on the same
    // data. The ratio is encoded size over input size: lower is smaller output.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
    state.counters["ratio"] = static_cast<double>(size) / static_cast<double>(data.size());
}

void BM_Lz77TileData1MB(benchmark::State& state) {
    Run(state, TileData(), [](const auto& d) { return EncodeLz77(d); });
}
void BM_RleTileData1MB(benchmark::State& state) {
    Run(state, TileData(), [](const auto& d) { return EncodeRle(d); });
}
void BM_HuffmanTileData1MB(benchmark::State& state) {
    Run(state, TileData(), [](const auto& d) { return EncodeHuffman(d); });
}
void BM_Lz77RotateScaleMap128(benchmark::State& state) {
    Run(state, RotateScaleMap(), [](const auto& d) { return EncodeLz77(d); });
}
void BM_RleRotateScaleMap128(benchmark::State& state) {
    Run(state, RotateScaleMap(), [](const auto& d) { return EncodeRle(d); });
}
void BM_HuffmanRotateScaleMap128(benchmark::State& state) {
    Run(state, RotateScaleMap(), [](const auto& d) { return EncodeHuffman(d); });
}

BENCHMARK(BM_Lz77TileData1MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RleTileData1MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HuffmanTileData1MB)->Unit(benchmark::kMillisecond);
// The map is 16 KB, a 64th of the tile data, hence the finer unit.
BENCHMARK(BM_Lz77RotateScaleMap128)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RleRotateScaleMap128)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HuffmanRotateScaleMap128)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tilvane

BENCHMARK_MAIN();
