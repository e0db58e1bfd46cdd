// The GBA Preview window: opening it (the emulator started and the first frame
// shown), one pixel edit to a new frame on its screen (the scene made from the
// C output's numbers, the changed memory written, one emulated frame and the
// paint), and the map canvas's drag with the preview open beside it.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "core/map/tile_set.h"
#include "core/sprite_set.h"
#include "ui/gba_preview_window.h"
#include "ui/main_window.h"
#include "ui/map_canvas.h"
#include "ui/map_editor_window.h"
#include "ui/sprite_canvas.h"

namespace {

using tilvane::Sprite;
using tilvane::SpriteSet;
using tilvane::ui::GbaPreviewWindow;

// count sprites of size side x side in 256 colours, every pixel set.
SpriteSet Sprites(int count, int side) {
    SpriteSet set;
    set.is16Colour = 0;
    for (int i = 0; i < count; ++i) {
        Sprite s;
        s.SetColourMode(false);
        s.SetSize(side, side);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) s.SetPixel(x, y, (x * 3 + y * 5 + i) % 255 + 1);
        set.Append(s);
    }
    for (int k = 0; k < 256; ++k)
        set.palette[static_cast<size_t>(k)] = {k & 31, (k >> 3) & 31, 31 - (k & 31)};
    return set;
}

bool BuiltIn(benchmark::State& state) {
    if (GbaPreviewWindow::BuiltIn()) return true;
    state.SkipWithError("built without the GBA preview");
    return false;
}

void BM_PreviewOpen(benchmark::State& state) {
    if (!BuiltIn(state)) return;
    const SpriteSet set = Sprites(1024, 64);
    for (auto _ : state) {
        GbaPreviewWindow window(nullptr);
        window.ShowSprites(set, [] { return 500; });
        window.Open();
        window.Screen()->repaint();
        benchmark::DoNotOptimize(window.Frame().constBits());
    }
}
BENCHMARK(BM_PreviewOpen)->Unit(benchmark::kMillisecond);

void BM_PreviewSpritePixelEdit(benchmark::State& state) {
    if (!BuiltIn(state)) return;
    // 1,024 sprites of 64 x 64, the current one past the first 32 KB of tiles.
    SpriteSet set = Sprites(1024, 64);
    const int current = 500;
    GbaPreviewWindow window(nullptr);
    window.ShowSprites(set, [] { return current; });
    window.Open();
    int step = 0;
    for (auto _ : state) {
        Sprite& s = set.At(current);
        s.SetPixel(step % 64, (step / 64) % 64, step % 255 + 1);
        ++step;
        window.UpdateNow();
        window.Screen()->repaint();
        benchmark::DoNotOptimize(window.Frame().constBits());
    }
}
BENCHMARK(BM_PreviewSpritePixelEdit)->Unit(benchmark::kMicrosecond);

// The map editor window's map, preview and canvas, set up as an opening would
// leave them: a 128 x 128 rotate/scale map of 256 tiles, every cell set.
struct MapWindow {
    tilvane::ui::MapEditorWindow window;

    MapWindow() {
        SpriteSet set = Sprites(256, 8);
        const tilvane::TileSet tiles = tilvane::BuildTileSet(set);
        window.SetTileImages(tiles.tileImages);
        window.SetTileColourMode(false);
        window.SetTileSprites(tiles.tileSprites);
        window.SetTilePalette(set.palette);
        tilvane::MapEditor& editor = window.Editor();
        editor.tiles = tiles;
        editor.document.rotateScale = true;
        editor.document.sizeIndex = 3;
        editor.document.mapWidth = 128;
        editor.document.mapHeight = 128;
        editor.engine.SetTiles(tiles);
        editor.engine.SetRotateScale(true);
        editor.engine.ResizeMap(128, 128, false);
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x)
                editor.engine.SetEntry(x, y, {(x * 7 + y * 3) % 256, 0, 0});
        window.Canvas().SetTiles(window.TileImages());
        window.Canvas().SetZoom(0);
        window.GbaPreview().Open();
        QApplication::processEvents();
    }
};

void BM_PreviewMapCellEdit(benchmark::State& state) {
    if (!BuiltIn(state)) return;
    MapWindow m;
    tilvane::MapEditBuffer& engine = m.window.Editor().engine;
    engine.SetTool(tilvane::MapToolMode::Plot);
    int step = 0;
    for (auto _ : state) {
        engine.SetPenTile(step % 256);
        engine.PressAt(step % 30, (step / 30) % 20);
        engine.PointerMoved(step % 30, (step / 30) % 20, false, false);
        ++step;
        // The zero timer the canvas's repaint set off: the preview's frame and paint.
        QApplication::processEvents();
        m.window.GbaPreview().Screen()->repaint();
        benchmark::DoNotOptimize(m.window.GbaPreview().Frame().constBits());
    }
}
BENCHMARK(BM_PreviewMapCellEdit)->Unit(benchmark::kMicrosecond);

// BM_MapCanvasFilledEllipseDragMove of map_canvas_bench with the preview open:
// each move also gives the preview a new frame.
void BM_MapCanvasFilledEllipseDragMoveWithPreview(benchmark::State& state) {
    if (!BuiltIn(state)) return;
    MapWindow m;
    tilvane::MapEditBuffer& engine = m.window.Editor().engine;
    engine.SetTool(tilvane::MapToolMode::FilledEllipse);
    engine.SetPenTile(7);
    engine.PressAt(32, 32);
    int step = 0;
    for (auto _ : state) {
        const int column = step % 64;
        const int row = 63 - (step * 3) % 64;
        ++step;
        engine.PointerMoved(column, row, true, false);
        QApplication::processEvents();
        benchmark::DoNotOptimize(m.window.Canvas().Backing().constBits());
    }
}
BENCHMARK(BM_MapCanvasFilledEllipseDragMoveWithPreview)->Unit(benchmark::kMicrosecond);

// BM_CanvasShapeDragMove of sprite_canvas_bench (a filled circle on a 64 x 64
// sprite) in the main window with its preview open.
void BM_CanvasShapeDragMoveWithPreview(benchmark::State& state) {
    if (!BuiltIn(state)) return;
    tilvane::ui::MainWindow main;
    main.GetWorkspace().spriteSet = Sprites(64, 64);
    tilvane::EditBuffer& buffer = main.GetWorkspace().editBuffer;
    buffer.SetShape(64, 64, false);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) buffer.SetPixel(x, y, (x * 7 + y * 3) % 256);
    main.GbaPreview().Open();
    QImage target(main.Canvas().size(), QImage::Format_RGB32);
    buffer.SetTool(tilvane::ToolMode::FilledCircle);
    buffer.PressAt(32, 32, 5);
    int step = 0;
    for (auto _ : state) {
        const int column = 1 + step % 62;
        const int row = 63 - step % 62;
        ++step;
        buffer.PointerMoved(column, row, true, false);
        main.Canvas().render(&target);
        QApplication::processEvents();
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_CanvasShapeDragMoveWithPreview)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
