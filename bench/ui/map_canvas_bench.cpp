// The map canvas at its widest zoom, 4,096 visible cells: one pointer move of a large shape
// drag (the engine's overlay rebuilt and the changed cells drawn into the backing image) and
// a full repaint.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include "core/map/map_edit_buffer.h"
#include "ui/map_canvas.h"

namespace {

std::vector<QImage> Tiles() {
    std::vector<QImage> tiles;
    for (int t = 0; t < 256; ++t) {
        QImage image(8, 8, QImage::Format_RGB32);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) image.setPixel(x, y, qRgb(t, x * 32, y * 32));
        tiles.push_back(image);
    }
    return tiles;
}

// A 128 x 128 rotate/scale map with every cell set, shown at zoom 0.
struct Canvas {
    tilvane::MapEditBuffer engine;
    tilvane::ui::MapCanvas canvas{engine};

    explicit Canvas(bool rotateScale) {
        engine.SetTileCount(256);
        engine.SetRotateScale(rotateScale);
        engine.ResizeMap(128, rotateScale ? 128 : 64, false);
        for (int y = 0; y < engine.Map().Height(); ++y)
            for (int x = 0; x < engine.Map().Width(); ++x)
                engine.SetEntry(
                    x, y,
                    {(x * 7 + y * 3) % 256, static_cast<uint8_t>(rotateScale ? 0 : x % 2),
                     static_cast<uint8_t>(rotateScale ? 0 : y % 2)});
        canvas.SetTiles(Tiles());
        canvas.SetZoom(0);
    }
};

void BM_MapCanvasFilledEllipseDragMove(benchmark::State& state) {
    Canvas c(true);
    c.engine.SetTool(tilvane::MapToolMode::FilledEllipse);
    c.engine.SetPenTile(7);
    c.engine.PressAt(32, 32);
    int step = 0;
    for (auto _ : state) {
        // Sweep the pointer over the visible cells so every move changes the shape on screen.
        const int column = step % 64;
        const int row = 63 - (step * 3) % 64;
        ++step;
        c.engine.PointerMoved(column, row, true, false);
        benchmark::DoNotOptimize(c.canvas.Backing().constBits());
    }
    state.counters["cells drawn"] = c.canvas.LastPaintDrawnCells();
}
BENCHMARK(BM_MapCanvasFilledEllipseDragMove)->Unit(benchmark::kMicrosecond);

void BM_MapCanvasFullRepaint(benchmark::State& state) {
    Canvas c(state.range(0) != 0);
    for (auto _ : state) {
        c.canvas.RepaintAll();
        benchmark::DoNotOptimize(c.canvas.Backing().constBits());
    }
}
// 1: the 128 x 128 rotate/scale map; 0: a 128 x 64 text map with flips, its lower half white.
BENCHMARK(BM_MapCanvasFullRepaint)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
