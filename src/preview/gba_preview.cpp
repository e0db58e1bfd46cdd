#include "preview/gba_preview.h"

#include "preview/display_program.h"

namespace tilvane {

namespace {

// Writes the values of region that differ from before (all of them without
// a before), a 16-bit write each, as the CPU's stores would go.
template <typename Values>
void WriteChanged(EmulatedGba& gba, uint32_t address, const Values& values, const Values* before,
                  size_t skipFrom = 0, size_t skipTo = 0) {
    for (size_t i = 0; i < values.size(); ++i) {
        if (i >= skipFrom && i < skipTo) continue;
        if (before && (*before)[i] == values[i]) continue;
        gba.Write16(address + static_cast<uint32_t>(i * 2), values[i]);
    }
}

}  // namespace

std::unique_ptr<GbaPreview> GbaPreview::Start(std::string& error) {
    return Start(PreviewDisplayProgram(), error);
}

std::unique_ptr<GbaPreview> GbaPreview::Start(std::span<const uint8_t> rom, std::string& error) {
    auto machine = EmulatedGba::Start(rom, error);
    if (!machine) return nullptr;
    // The display program's first frame: from here on every frame ends in the
    // vertical blank, where the scene is written.
    machine->RunFrame();
    return std::unique_ptr<GbaPreview>(new GbaPreview(std::move(machine)));
}

void GbaPreview::Show(const GbaScene& scene) {
    const GbaScene* before = shown ? &*shown : nullptr;
    EmulatedGba& gba = *machine;
    WriteChanged(gba, GbaScene::kPaletteAddress, scene.palette,
                 before ? &before->palette : nullptr);
    WriteChanged(gba, GbaScene::kVramAddress, scene.vram, before ? &before->vram : nullptr);
    WriteChanged(gba, GbaScene::kOamAddress, scene.oam, before ? &before->oam : nullptr);
    // DISPSTAT and VCOUNT belong to the display itself.
    WriteChanged(gba, GbaScene::kIoAddress, scene.io, before ? &before->io : nullptr, 2, 4);
    shown = scene;
    gba.RunFrame();
}

}  // namespace tilvane
