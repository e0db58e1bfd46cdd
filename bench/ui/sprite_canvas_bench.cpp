// The cost of one pointer move while dragging a shape on a 64 x 64 sprite:
// the overlay rebuilt, the changed cells redrawn, and the view painted.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "core/edit_buffer.h"
#include "ui/sprite_canvas.h"

namespace {

void BM_CanvasShapeDragMove(benchmark::State& state) {
    const auto tool = static_cast<tilvane::ToolMode>(state.range(0));
    tilvane::EditBuffer buffer;
    std::vector<tilvane::PaletteEntry> palette(256);
    for (int i = 0; i < 256; ++i) palette[static_cast<size_t>(i)] = {i % 32, (i / 8) % 32, 31 - i % 32};
    buffer.SetPalette(palette);
    buffer.SetShape(64, 64, false);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) buffer.SetPixel(x, y, (x * 7 + y * 3) % 256);
    tilvane::ui::SpriteCanvas canvas(buffer);
    QImage target(canvas.size(), QImage::Format_RGB32);

    buffer.SetTool(tool);
    buffer.PressAt(32, 32, 5);
    int step = 0;
    for (auto _ : state) {
        // Sweep the pointer so every move changes the shape.
        const int column = 1 + step % 62;
        const int row = 63 - step % 62;
        ++step;
        buffer.PointerMoved(column, row, true, false);
        canvas.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_CanvasShapeDragMove)
    ->Arg(static_cast<int>(tilvane::ToolMode::Line))
    ->Arg(static_cast<int>(tilvane::ToolMode::FilledCircle))
    ->Arg(static_cast<int>(tilvane::ToolMode::FilledRectangle))
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
