// What to-tiled writes, drawn by Tiled's own tmxrasterizer, is the map
// editor's canvas pixel for pixel: every tile, flip and bank as Tilvane shows it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/export_command.h"
#include "app/tiled_projects.h"
#include "support/headless_platform.h"
#include "support/temp_dir.h"
#include "ui/main_window.h"
#include "ui/main_window_table.h"
#include "ui/map_canvas.h"
#include "ui/map_editor_window.h"
#include "ui/map_editor_window_table.h"

namespace tilvane {
namespace {

using testing::HeadlessPlatform;
using testing::TiledProject;
using testing::TiledTestMap;
using testing::TiledTestTiles;

constexpr int kViewCells = 32;  // the canvas at zoom 1 shows 32 x 32 cells

// Makes one shell word of any text. A quote inside closes the string, adds an escaped quote and
// opens it again: it's becomes 'it'\''s'.
std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Tiled's picture of the map, one pixel a map pixel.
QImage Rasterized(const std::string& map, const std::string& picture) {
    const std::string command = "QT_QPA_PLATFORM=offscreen " + ShellQuoted(TILVANE_TMXRASTERIZER) +
                                " " + ShellQuoted(map) + " " + ShellQuoted(picture) +
                                " >/dev/null 2>&1";
    // A failed run gives a null image, which the test checks for before it compares anything.
    if (std::system(command.c_str()) != 0) return {};
    return QImage(QString::fromStdString(picture)).convertToFormat(QImage::Format_RGB32);
}

// One kind of map to export: its mode, its size, 16 or 256 colours, and the file ending that
// chooses Tiled's XML or JSON format.
struct Case {
    bool rotateScale;
    int sizeIndex;
    bool sixteen;
    const char* extension;
};

class TiledRasterizer : public ::testing::TestWithParam<Case> {};

// Takes one map along two ways and compares the ends: exported and drawn by tmxrasterizer, and
// loaded into the map editor and grabbed from its canvas.
TEST_P(TiledRasterizer, DrawsWhatTheMapEditorsCanvasShows) {
    ASSERT_STRNE(TILVANE_TMXRASTERIZER, "") << "tmxrasterizer (Debian's tiled) is not installed";
    const Case c = GetParam();
    // Rotate/scale maps hold a tile number in one byte, so 200 stays within their limit of 256
    // tiles. 300 makes text maps use numbers that need more than a byte.
    const int tileCount = c.rotateScale ? 200 : 300;
    TiledProject project(TiledTestTiles(tileCount, c.sixteen),
                         TiledTestMap(c.rotateScale, c.sizeIndex, tileCount));
    const std::string tiled = project.dir.File(std::string("level") + c.extension);
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(RunExportCommand({"to-tiled", project.map, "--tiles", project.set, "-o", tiled, "-q"},
                               out, err),
              0)
        << err.str();
    const QImage drawn = Rasterized(tiled, project.dir.File("drawn.png"));
    ASSERT_FALSE(drawn.isNull()) << "tmxrasterizer drew nothing";
    const MapFileContents& map = TiledTestMap(c.rotateScale, c.sizeIndex, tileCount);
    // Each cell is 8 pixels, so drawn and the canvas views can be compared one to one.
    ASSERT_EQ(drawn.size(), QSize(map.width * 8, map.height * 8));

    // Comes before the windows, as it answers the file prompts and runs the dialogs they open.
    HeadlessPlatform platform;
    ui::MainWindow main;
    ui::MapEditorWindow& window = main.MapWindow();
    main.show();
    QApplication::processEvents();
    // The answer is queued before the click, because the click asks for the file straight away.
    platform.prompts.fileAnswers.push_back(project.set);
    QTest::mouseClick(main.Controls().Button(ui::kLoadButton), Qt::LeftButton);
    int wrong = 0;
    bool ran = false;
    // Queued now and run when the Map Editor click below opens the dialog. The captured locals are
    // still alive then, as that click returns only after the action is done.
    platform.dialogs.actions.push_back([&](QDialog&) {
        // Without this flag, a map editor that never opened would leave wrong at 0 and the test
        // would pass.
        ran = true;
        platform.prompts.fileAnswers.push_back(project.map);
        QTest::mouseClick(window.Controls().Find(ui::kMapLoadButton), Qt::LeftButton);
        QApplication::processEvents();
        ui::MapCanvas& canvas = window.Canvas();
        canvas.SetZoom(1);
        // The map in views of 32 x 32 cells.
        for (int top = 0; top < map.height; top += kViewCells) {
            for (int left = 0; left < map.width; left += kViewCells) {
                // The canvas shows only part of a large map, so it is scrolled to one block of
                // cells after another; pixel (x, y) of a view is pixel (left * 8 + x, top * 8 + y)
                // of the whole picture.
                canvas.SetScrollOrigin(left, top);
                const QImage shown = canvas.grab().toImage().convertToFormat(QImage::Format_RGB32);
                // Cuts the view off at the map's edge: a map 16 cells wide is compared over 128
                // pixels, not 256.
                const int across = std::min(kViewCells, map.width - left) * 8;
                const int down = std::min(kViewCells, map.height - top) * 8;
                for (int y = 0; y < down; ++y)
                    for (int x = 0; x < across; ++x)
                        if (shown.pixel(x, y) != drawn.pixel(left * 8 + x, top * 8 + y)) ++wrong;
            }
        }
        QTest::mouseClick(window.Controls().Find(ui::kMapExitButton), Qt::LeftButton);
    });
    QTest::mouseClick(main.Controls().Button(ui::kMapEditorButton), Qt::LeftButton);
    EXPECT_TRUE(ran) << "the map editor opened";
    EXPECT_TRUE(platform.prompts.Messages().empty());
    EXPECT_EQ(wrong, 0);
}

// Between them the cases cover text and rotate/scale maps, both colour depths and both file
// formats.
INSTANTIATE_TEST_SUITE_P(
    Maps, TiledRasterizer,
    ::testing::Values(Case{false, 0, true, ".tmx"}, Case{false, 3, true, ".tmj"},
                      Case{false, 2, false, ".tmx"}, Case{true, 0, false, ".tmj"},
                      Case{true, 3, false, ".tmx"}),
    [](const ::testing::TestParamInfo<Case>& info) {
        const Case& c = info.param;
        // Gives names such as text3_16colours_tmj. The + 1 skips the dot, which a test name may
        // not contain.
        return std::string(c.rotateScale ? "rotscale" : "text") + std::to_string(c.sizeIndex) +
               (c.sixteen ? "_16colours_" : "_256colours_") + std::string(c.extension + 1);
    });

}  // namespace
}  // namespace tilvane

namespace tilvane {
namespace {

// A map drawn in Tiled on true-colour tile sets, drawn by tmxrasterizer, is
// what the map editor's canvas shows of the set and map tilvane-export tiled
// makes of it: every flip, colour and bank (pixels of alpha 0 aside).
TEST(TiledRasterizerTrueColour, TiledsPictureIsTheMapEditorsCanvas) {
    ASSERT_STRNE(TILVANE_TMXRASTERIZER, "") << "tmxrasterizer (Debian's tiled) is not installed";
    const std::string fixtures = std::string(TILVANE_TEST_DATA_DIR) + "/formats/tiled/fixtures/";
    // Each colour depth gets its own folder, files and windows, so nothing carries over from one
    // pass to the next.
    for (const char* colours : {"16", "256"}) {
        SCOPED_TRACE(std::string(colours) + " colours");
        testing::TempDir dir;
        // The map names its images without a folder, so they have to lie beside it.
        for (const char* image : {"colour_tiles.png", "grey_tiles.png"})
            std::filesystem::copy_file(fixtures + image, dir.File(image));
        const std::string tiled = dir.File("level.tmx");
        {
            // The block closes the stream, so the file is complete on disk before the export and
            // tmxrasterizer read it.
            std::ofstream file(tiled);
            // In the cell data, the top bit flips a tile left to right and the next one top to
            // bottom: 2147483650 is tile 2 with the first flip, 1073741827 is tile 3 with the
            // second and 3221225476 is tile 4 with both. Numbers 1 to 4 belong to the first tile
            // set, 5 and 6 to the second, since its firstgid is 5.
            file << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.8\" "
                    "orientation=\"orthogonal\" renderorder=\"right-down\" width=\"4\" "
                    "height=\"4\" tilewidth=\"8\" tileheight=\"8\" infinite=\"0\">\n"
                    " <tileset firstgid=\"1\" name=\"c\" tilewidth=\"8\" tileheight=\"8\" "
                    "tilecount=\"4\" columns=\"2\"><image source=\"colour_tiles.png\" "
                    "width=\"16\" height=\"16\"/></tileset>\n"
                    " <tileset firstgid=\"5\" name=\"g\" tilewidth=\"8\" tileheight=\"8\" "
                    "tilecount=\"2\" columns=\"2\"><image source=\"grey_tiles.png\" width=\"16\" "
                    "height=\"8\"/></tileset>\n"
                    " <layer id=\"1\" name=\"ground\" width=\"4\" height=\"4\"><data "
                    "encoding=\"csv\">1,2147483650,1073741827,3221225476,5,6,2147483653,"
                    "1073741825,4,3,2,1,6,5,3221225474,2147483652</data></layer>\n</map>\n";
        }
        std::ostringstream out;
        std::ostringstream err;
        // Makes the set and the map that the map editor loads below; tmxrasterizer draws the Tiled
        // file itself, so the two pictures come from separate paths.
        ASSERT_EQ(RunExportCommand({"tiled", tiled, "-q", "--colours", colours, "--save-set",
                                    dir.File("s.tlx"), "--save-map", dir.File("m.tlm")},
                                   out, err),
                  0)
            << err.str();
        const std::string picture = dir.File("drawn.png");
        const std::string command = "QT_QPA_PLATFORM=offscreen " +
                                    ShellQuoted(TILVANE_TMXRASTERIZER) + " " + ShellQuoted(tiled) +
                                    " " + ShellQuoted(picture) + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        // Keeps the alpha channel, unlike the other test's RGB32, because transparent pixels have
        // to be recognised.
        const QImage drawn =
            QImage(QString::fromStdString(picture)).convertToFormat(QImage::Format_ARGB32);
        // 4 x 4 cells of 8 pixels, small enough for one canvas view without scrolling.
        ASSERT_EQ(drawn.size(), QSize(32, 32));

        HeadlessPlatform platform;
        ui::MainWindow main;
        ui::MapEditorWindow& window = main.MapWindow();
        main.show();
        QApplication::processEvents();
        platform.prompts.fileAnswers.push_back(dir.File("s.tlx"));
        QTest::mouseClick(main.Controls().Button(ui::kLoadButton), Qt::LeftButton);
        int wrong = 0;
        int compared = 0;
        bool ran = false;
        // Runs while the Map Editor click below is being handled, as in the test above.
        platform.dialogs.actions.push_back([&](QDialog&) {
            ran = true;
            platform.prompts.fileAnswers.push_back(dir.File("m.tlm"));
            QTest::mouseClick(window.Controls().Find(ui::kMapLoadButton), Qt::LeftButton);
            QApplication::processEvents();
            ui::MapCanvas& canvas = window.Canvas();
            canvas.SetZoom(1);
            canvas.SetScrollOrigin(0, 0);
            const QImage shown = canvas.grab().toImage().convertToFormat(QImage::Format_RGB32);
            for (int y = 0; y < 32; ++y) {
                for (int x = 0; x < 32; ++x) {
                    const QRgb d = drawn.pixel(x, y);
                    if (qAlpha(d) == 0) continue;  // colour 0: the backdrop
                    ++compared;
                    // Compares the colour only; the top byte is alpha, which the two image formats
                    // treat differently.
                    if ((shown.pixel(x, y) & 0xFFFFFFu) != (d & 0xFFFFFFu)) ++wrong;
                }
            }
            QTest::mouseClick(window.Controls().Find(ui::kMapExitButton), Qt::LeftButton);
        });
        QTest::mouseClick(main.Controls().Button(ui::kMapEditorButton), Qt::LeftButton);
        EXPECT_TRUE(ran) << "the map editor opened";
        EXPECT_TRUE(platform.prompts.Messages().empty());
        // More than 512 of the 1024 pixels must have been compared, so a picture that is mostly
        // transparent cannot pass with nothing wrong.
        EXPECT_GT(compared, 32 * 32 / 2);
        EXPECT_EQ(wrong, 0);
    }
}

}  // namespace
}  // namespace tilvane
