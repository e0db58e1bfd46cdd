// The map engine's costliest steps: one pointer move of a large shape drag
// (the overlay cleared and the shape drawn again) and a fill of a blank map.
#include <benchmark/benchmark.h>

#include "core/map/map_edit_buffer.h"

namespace tilvane {
namespace {

// A 128 x 128 rotate/scale map, the largest there is.
MapEditBuffer MakeLargestMap() {
    MapEditBuffer engine;
    engine.SetTileCount(256);
    engine.SetRotateScale(true);
    engine.ResizeMap(128, 128, false);
    return engine;
}

void BM_MapFilledEllipseDragMove(benchmark::State& state) {
    MapEditBuffer engine = MakeLargestMap();
    engine.SetTool(MapToolMode::FilledEllipse);
    engine.SetPenTile(7);
    engine.PressAt(64, 64);
    int step = 0;
    for (auto _ : state) {
        // Sweep the pointer across the map so every move changes the shape.
        const int column = step % 128;
        const int row = 127 - (step * 3) % 128;
        ++step;
        engine.PointerMoved(column, row, true, false);
        benchmark::DoNotOptimize(engine.Overlay().data());
    }
}
BENCHMARK(BM_MapFilledEllipseDragMove)->Unit(benchmark::kMicrosecond);

void BM_MapFillBlank128(benchmark::State& state) {
    MapEditBuffer engine = MakeLargestMap();
    engine.SetTool(MapToolMode::Fill);
    for (auto _ : state) {
        state.PauseTiming();
        engine.SetPenTile(0);
        engine.ClearToPen();
        engine.SetPenTile(1);
        state.ResumeTiming();
        engine.PressAt(0, 0);
        benchmark::DoNotOptimize(engine.Map().Entries().data());
    }
}
BENCHMARK(BM_MapFillBlank128)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tilvane

BENCHMARK_MAIN();
