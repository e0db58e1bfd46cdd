/*
 * Times a Workspace cutting a 256 x 256, 16-colour bitmap held in memory into 8 x 8 sprites. A
 * view answers the import dialog with fixed settings, so no file or window takes part. Each
 * iteration sets up a new workspace with the clock stopped, times the import, then checks the
 * sprite count before dropping the workspace.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/bitmap_import.h"
#include "core/workspace.h"

namespace {

using namespace tilvane;

class Bitmap256 : public IndexedBitmap {
  public:
    Bitmap256() : pixels(256 * 256) {
        // 256 * 7 is a multiple of 16, so each row is the one above plus 1, modulo 16: row 0
        // starts 0, 7, 14, 5 and row 1 starts 1, 8, 15, 6.
        for (int i = 0; i < 256 * 256; ++i) pixels[static_cast<size_t>(i)] = (i * 7 + i / 256) & 15;
    }
    int PaletteCount() const override { return 16; }
    int BitmapWidth() const override { return 256; }
    int BitmapHeight() const override { return 256; }
    int BitmapPixel(int x, int y) const override {
        if (x < 0 || x >= 256 || y < 0 || y >= 256) return 0;
        return pixels[static_cast<size_t>(x + y * 256)];
    }
    std::vector<BitmapColour> CopyPalette() const override {
        std::vector<BitmapColour> palette(16);
        for (int i = 0; i < 16; ++i) palette[static_cast<size_t>(i)] = {i * 16, 255 - i * 16, i};
        return palette;
    }

  private:
    std::vector<int> pixels;
};

class ImportView : public NullWorkspaceView {
  public:
    const IndexedBitmap* bitmap = nullptr;
    bool RunImportDialog(ImportRequest& request) override {
        request.settings.importMultiple = true;
        request.settings.importSpriteWidth = 8;
        request.settings.importSpriteHeight = 8;
        request.settings.intoPalette = 1;
        request.settings.insertInFront = true;
        request.bitmap = bitmap;
        return true;
    }
};

// 1024 sprites of 8 x 8 cut from a 256 x 256 bitmap, in front of object 2 of 3.
void BM_ImportBitmap1024InFront(benchmark::State& state) {
    const Bitmap256 bitmap;
    for (auto _ : state) {
        state.PauseTiming();
        ImportView view;
        view.bitmap = &bitmap;
        auto ws = std::make_unique<Workspace>(view);
        // The workspace takes the view in its constructor, so the link back can only be set here,
        // before Start.
        view.workspace = ws.get();
        ws->Start();
        ws->AddSprite();
        ws->AddSprite();
        ws->ChangeObject(2);
        state.ResumeTiming();
        ws->ImportBitmap();
        benchmark::DoNotOptimize(ws->spriteSet.Count());
        state.PauseTiming();
        // 32 x 32 cuts make 1024, plus the three sprites there before.
        if (ws->spriteSet.Count() != 1027) state.SkipWithError("wrong sprite count");
        ws.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImportBitmap1024InFront)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
