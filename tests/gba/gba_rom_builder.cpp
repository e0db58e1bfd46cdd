/*
 * Turns sprite sets and maps into GBA ROMs by writing their C with the program's own generators
 * and compiling it with a small display program. ShowOnGba and BuildMapRom write the sources into
 * the caller's folder and hand them to CompileRom, which links them and extracts the ROM image.
 * ShowOnGba also runs the result and returns a frame, while BuildMapRom returns only the ROM's
 * path. The sources must be written before compiling, and a failed step fills error and returns
 * nothing.
 */
#include "gba/gba_rom_builder.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "codegen/sprite_set_c.h"

namespace tilvane::testing {

std::vector<ScreenPlace> ShelfLayout(const SpriteSet& set) {
    std::vector<ScreenPlace> places;
    int x = 0;
    int y = 0;
    int shelfHeight = 0;
    for (int i = 0; i < set.Count(); ++i) {
        const Sprite& s = set.At(i);
        // Sprites that would cross the right edge start a new shelf. With 64 x 64 sprites, x is 0,
        // 66 and 132; the fourth would end at 198 + 64 = 262, so it goes to x = 0, y = 66.
        if (x + s.GetWidth() > GbaFrame::kWidth) {
            x = 0;
            y += shelfHeight + 2;
            shelfHeight = 0;
        }
        places.push_back({x, y});
        x += s.GetWidth() + 2;
        shelfHeight = std::max(shelfHeight, s.GetHeight());
    }
    return places;
}

namespace {

// Waits for the command and takes exit status 0 as success. The error names only the command; the
// tool's own messages go to the test's output.
bool Run(const std::string& command, std::string& error) {
    if (std::system(command.c_str()) == 0) return true;
    error = "failed: " + command;
    return false;
}

}  // namespace

std::optional<std::string> CompileRom(const std::string& program,
                                      const std::vector<std::string>& sources,
                                      const std::string& name, const std::string& folder,
                                      std::string& error) {
    const std::string runtime = TILVANE_GBA_RUNTIME_DIR;
    const std::string elf = folder + "/" + name + ".elf";
    const std::string rom = folder + "/" + name + ".gba";
    std::string compile = std::string(TILVANE_ARM_GCC) +
                          " -mthumb -mthumb-interwork -mcpu=arm7tdmi -nostartfiles -nostdlib"
                          " -ffreestanding -O2 -Wall -Wextra -Werror -I" +
                          folder + " -T " + runtime + "/gba.ld " + runtime + "/crt0.s " + runtime +
                          "/" + program;
    // Sources are file names inside folder, while program is looked up in the runtime directory.
    for (const auto& source : sources) compile += " " + folder + "/" + source;
    // -nostdlib drops the compiler's support library, which the ARM7TDMI needs for division. It is
    // named after the sources because the linker resolves symbols from left to right.
    compile += " -lgcc -o " + elf;
    if (!Run(compile, error)) return std::nullopt;
    if (!Run(std::string(TILVANE_ARM_OBJCOPY) + " -O binary " + elf + " " + rom, error))
        return std::nullopt;
    return rom;
}

std::optional<GbaFrame> ShowOnGba(const SpriteSet& set, const std::vector<ScreenPlace>& places,
                                  GbaColour backdrop, const std::string& folder,
                                  std::string& error) {
    const SpriteSetCResult written = WriteSpriteSetC(set, {folder + "/", "sprites", "gfx"});
    if (!written.HeaderWritten() || !written.SourceWritten()) {
        error = "the C output was not written";
        return std::nullopt;
    }
    {
        // The inner block closes the stream, so layout.h is complete on disk before the compiler
        // reads it.
        std::ofstream layout(folder + "/layout.h");
        layout << "#define BACKDROP " << backdrop << "\n";
        layout << "static const short layoutX[] = {";
        for (const auto& p : places) layout << p.x << ",";
        layout << "};\nstatic const short layoutY[] = {";
        for (const auto& p : places) layout << p.y << ",";
        layout << "};\n";
    }
    const auto rom = CompileRom("display.c", {"sprites.c"}, "sprites", folder, error);
    if (!rom) return std::nullopt;
    return RunGbaRom(*rom, 4, error);
}

std::optional<std::string> BuildMapRom(const SpriteSet& set, const MapEditBuffer& engine,
                                       const MapCLayout& layout, const std::string& folder,
                                       std::string& error) {
    const SpriteSetCResult tiles = WriteSpriteSetC(set, {folder + "/", "tiles", "gfx"});
    if (!tiles.HeaderWritten() || !tiles.SourceWritten()) {
        error = "the sprite set's C output was not written";
        return std::nullopt;
    }
    std::vector<Sprite> tileSprites;
    for (int i = 0; i < set.Count(); ++i) tileSprites.push_back(set.At(i));
    const MapCResult map = WriteMapC({folder + "/", "map", "map"}, engine, layout, tileSprites);
    // A refusal carries its own text and is checked first; messages without one are reported as a
    // failed write.
    if (map.refusal) {
        error = "the map C output was refused: " + map.refusal->text;
        return std::nullopt;
    }
    if (!MapCMessages(map).empty()) {
        error = "the map C output was not written";
        return std::nullopt;
    }
    return CompileRom("map_display.c", {"tiles.c", "map.c"}, "map", folder, error);
}

}  // namespace tilvane::testing
