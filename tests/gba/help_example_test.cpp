// The example program of the help page on using the output, compiled with the
// generated C of the help's example set and run in the emulator, shows that
// sprite where the page says.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/colour.h"
#include "gba/gba_runner.h"
#include "support/temp_dir.h"

namespace tilvane {
namespace {

using testing::GbaFrame;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

std::string Unescape(std::string text) {
    const std::pair<std::string, std::string> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}};
    for (const auto& [entity, character] : entities) {
        for (size_t at = text.find(entity); at != std::string::npos;
             at = text.find(entity, at + character.size()))
            text.replace(at, entity.size(), character);
    }
    return text;
}

// The text of the page's one <pre class="example"> block, as C.
std::string ExampleProgram(const std::string& page) {
    const std::string open = "<pre class=\"example\">";
    const size_t begin = page.find(open);
    if (begin == std::string::npos) return {};
    const size_t end = page.find("</pre>", begin);
    if (end == std::string::npos) return {};
    return Unescape(page.substr(begin + open.size(), end - begin - open.size())) + "\n";
}

TEST(HelpExample, ShowsTheShipInTheMiddleOfTheScreen) {
    const std::string data = TILVANE_TEST_DATA_DIR;
    const std::string program = ExampleProgram(ReadFileBytes(data + "/../docs/help/gba.html"));
    ASSERT_FALSE(program.empty());

    TempDir dir;
    WriteFileBytes(dir.File("main.c"), program);
    // The generated files of the help's example set, checked byte for byte
    // against the C writer by the codegen tests.
    for (const char* name : {"ships.h", "ships.c"})
        WriteFileBytes(dir.File(name), ReadFileBytes(data + "/codegen/fixtures/" + name));

    const std::string runtime = TILVANE_GBA_RUNTIME_DIR;
    const std::string elf = dir.File("example.elf");
    const std::string rom = dir.File("example.gba");
    const std::string compile = std::string(TILVANE_ARM_GCC) +
                                " -mthumb -mthumb-interwork -mcpu=arm7tdmi -nostartfiles -nostdlib"
                                " -ffreestanding -O2 -Wall -Wextra -Werror -I" +
                                dir.Path().string() + " -T " + runtime + "/gba.ld " + runtime +
                                "/crt0.s " + dir.File("main.c") + " " + dir.File("ships.c") +
                                " -lgcc -o " + elf;
    ASSERT_EQ(std::system(compile.c_str()), 0) << compile;
    const std::string copy = std::string(TILVANE_ARM_OBJCOPY) + " -O binary " + elf + " " + rom;
    ASSERT_EQ(std::system(copy.c_str()), 0);

    std::string error;
    const auto frame = testing::RunGbaRom(rom, 4, error);
    ASSERT_TRUE(frame) << error;

    // The ship's top row is colours 1, 2, 3, 1, 0, 0, 0, 3 at (116, 76); colour 0
    // and every other pixel of the screen show the black backdrop.
    const PaletteEntry white{31, 31, 31}, red{31, 0, 0}, blue{0, 0, 31}, black{0, 0, 0};
    const PaletteEntry row[8] = {white, red, blue, white, black, black, black, blue};
    int mismatches = 0;
    for (int y = 0; y < GbaFrame::kHeight; ++y) {
        for (int x = 0; x < GbaFrame::kWidth; ++x) {
            const bool onRow = y == 76 && x >= 116 && x < 124;
            const PaletteEntry want = onRow ? row[x - 116] : black;
            const auto got = frame->At(x, y);
            const bool same = got.red >> 3 == want.red && got.green >> 3 == want.green &&
                              got.blue >> 3 == want.blue;
            if (!same && ++mismatches <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int(got.red) << ","
                              << int(got.green) << "," << int(got.blue);
        }
    }
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace tilvane
