// What tilvane-export writes, opened in the real windows: the screen form's set
// and map show the picture in the map editor, and the map form writes what the
// map editor's "Generate C" writes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <optional>
#include <sstream>

#include "app/bmp_bytes.h"
#include "app/export_command.h"
#include "app/screen_pictures.h"
#include "core/colour.h"
#include "core/screen/colour_picture.h"
#include "formats/indexed_image.h"
#include "formats/sprite_set_load.h"
#include "formats/true_colour_image.h"
#include "support/headless_platform.h"
#include "support/temp_dir.h"
#include "ui/generate_c_dialog.h"
#include "ui/main_window.h"
#include "ui/main_window_table.h"
#include "ui/map_canvas.h"
#include "ui/map_editor_window.h"
#include "ui/map_editor_window_table.h"

namespace tilvane {
namespace {

using testing::BankColour;
using testing::FromBanks;
using testing::HeadlessPlatform;
using testing::MakeBmp;
using testing::MakeBmp24;
using testing::RandomTiles;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

int Export(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunExportCommand(args, out, err);
    EXPECT_EQ(err.str(), "");
    return status;
}

struct ExportedScreenInTheWindow : ::testing::Test {
    HeadlessPlatform platform;
    TempDir dir;
    std::string picture = dir.File("title.bmp");
    std::string set = dir.File("title.tlx");
    std::string map = dir.File("title.tlm");
    ui::MainWindow main;
    ui::MapEditorWindow& window = main.MapWindow();

    ExportedScreenInTheWindow() {
        main.show();
        QApplication::processEvents();
    }

    void Click(QWidget* control) {
        ASSERT_NE(control, nullptr);
        QTest::mouseClick(control, Qt::LeftButton);
    }
    // "Load" in the main window with the set, then "Map Editor"; inside it
    // "Load" with the map, then what, then "Exit".
    void OpenSetAndMap(const std::function<void()>& what) {
        platform.prompts.fileAnswers.push_back(set);
        Click(main.Controls().Button(ui::kLoadButton));
        bool ran = false;
        platform.dialogs.actions.push_back([&](QDialog&) {
            ran = true;
            platform.prompts.fileAnswers.push_back(map);
            Click(window.Controls().Find(ui::kMapLoadButton));
            QApplication::processEvents();
            what();
            Click(window.Controls().Find(ui::kMapExitButton));
        });
        Click(main.Controls().Button(ui::kMapEditorButton));
        EXPECT_TRUE(ran) << "the map editor opened";
        EXPECT_TRUE(platform.prompts.Messages().empty());
    }
};

// A 256 x 256 screen of 16 colours in bank 2, mirrors merged, a tenth of it
// blank, seen at zoom 1: one screen pixel a picture pixel, the whole map.
TEST_F(ExportedScreenInTheWindow, TheMapEditorShowsThePicturePixelForPixel) {
    WriteFileBytes(picture,
                   MakeBmp(4, 256, 256, RandomTiles(60, 16, 11, 32, [](int column, int row) {
                               return (column * 3 + row) % 10 == 0;
                           })));
    ASSERT_EQ(Export({"screen", picture, "--map-size", "256x256", "--reduce", "flips",
                      "--into-palette", "2", "-q", "--save-set", set, "--save-map", map}),
              0);
    const IndexedImage image = ReadIndexedImage(picture);
    ASSERT_TRUE(image.bitmap);

    OpenSetAndMap([&] {
        ASSERT_EQ(window.Canvas().Zoom(), 1);
        const QImage shown = window.Canvas().grab().toImage();
        ASSERT_EQ(shown.size(), QSize(256, 256));
        int wrong = 0;
        for (int y = 0; y < 256; ++y) {
            for (int x = 0; x < 256; ++x) {
                const BitmapColour c =
                    image.bitmap->palette[static_cast<size_t>(image.bitmap->BitmapPixel(x, y))];
                const ScreenColour want = ToScreenColour(
                    FromScreenColour({static_cast<uint8_t>(c.red), static_cast<uint8_t>(c.green),
                                      static_cast<uint8_t>(c.blue)}));
                const QRgb got = shown.pixel(x, y);
                if (qRed(got) != want.red || qGreen(got) != want.green || qBlue(got) != want.blue)
                    ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0);
    });
}

// Every pixel of the canvas at zoom 1 against the picture by its colours:
// transparent pixels show the backdrop, palette entry 0 of the set.
int WrongPixels(const QImage& shown, const ColourPicture& picture, const std::string& set) {
    const SpriteSetLoad load = LoadSpriteSetFile(set);
    EXPECT_TRUE(load.document);
    if (!load.document) return -1;
    const ScreenColour backdrop = ToScreenColour(load.document->set.palette[0]);
    int wrong = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const uint16_t colour = picture.At(x, y);
            const ScreenColour want = colour == ColourPicture::kTransparent
                                          ? backdrop
                                          : ToScreenColour(PaletteEntryOf(colour));
            const QRgb got = shown.pixel(x, y);
            if (qRed(got) != want.red || qGreen(got) != want.green || qBlue(got) != want.blue)
                ++wrong;
        }
    }
    return wrong;
}

struct ColourScreenCase {
    const char* what;
    std::function<BitmapColour(int, int)> pixel;
    std::vector<std::string> options;
    std::optional<BitmapColour> transparent;
};

// A true-colour picture of 256 x 256: in sixteen banks with a tenth of it
// transparent, and on a rotate/scale map of 256 colours.
TEST_F(ExportedScreenInTheWindow, TheMapEditorShowsATrueColourPicturePixelForPixel) {
    const std::vector<ColourScreenCase> cases = {
        {"sixteen banks, mirrors merged",
         FromBanks(16, 32, 32, 41, {255, 0, 255},
                   [](int c, int r) { return (c + r * 3) % 10 == 0; }),
         {"--reduce", "flips", "--transparent", "ff00ff"},
         BitmapColour{255, 0, 255}},
        {"rotate/scale",
         [](int x, int y) {
             const int cell = (x / 8 + y / 8 * 32) % 200;
             return BankColour(cell % 16, (x % 8 + y % 8 * 5 + cell) % 15);
         },
         {"--rotate-scale"},
         std::nullopt},
    };
    for (const ColourScreenCase& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFileBytes(picture, MakeBmp24(256, 256, c.pixel));
        std::vector<std::string> args = {"screen",     picture, "--map-size", "256x256", "-q",
                                         "--save-set", set,     "--save-map", map};
        args.insert(args.end(), c.options.begin(), c.options.end());
        ASSERT_EQ(Export(args), 0);
        const TrueColourRead read = ReadTrueColourPictureFile(picture, c.transparent);
        ASSERT_TRUE(read.picture);

        OpenSetAndMap([&] {
            ASSERT_EQ(window.Canvas().Zoom(), 1);
            const QImage shown = window.Canvas().grab().toImage();
            ASSERT_EQ(shown.size(), QSize(256, 256));
            EXPECT_EQ(WrongPixels(shown, *read.picture, set), 0);
        });
    }
}

// The window's "Generate C" on the map the screen form saved (its folder and
// names as the map file gives them) writes the bytes the map form wrote.
TEST_F(ExportedScreenInTheWindow, GenerateCWritesWhatTheMapFormWrites) {
    WriteFileBytes(picture, MakeBmp(8, 192, 128, RandomTiles(40, 256, 12, 24)));
    ASSERT_EQ(Export({"screen", picture, "--map-size", "512x256", "-q", "--save-set", set,
                      "--save-map", map, "-f", "title"}),
              0);
    std::filesystem::create_directory(dir.File("cli"));
    ASSERT_EQ(Export({"map", map, "--tiles", set, "-q", "-d", dir.File("cli")}), 0);
    const std::string header = ReadFileBytes(dir.File("cli/title_map.h"));
    const std::string source = ReadFileBytes(dir.File("cli/title_map.c"));
    ASSERT_FALSE(source.empty());
    std::filesystem::remove(dir.File("title_map.h"));
    std::filesystem::remove(dir.File("title_map.c"));

    OpenSetAndMap([&] {
        platform.dialogs.actions.push_back([&](QDialog& dialog) {
            EXPECT_EQ(&dialog, &window.GenerateC());
            window.GenerateC().Controls().Button(ui::kIdOk)->click();
        });
        Click(window.Controls().Find(ui::kMapGenerateCButton));
    });
    EXPECT_EQ(ReadFileBytes(dir.File("title_map.h")), header);
    EXPECT_EQ(ReadFileBytes(dir.File("title_map.c")), source);
}

}  // namespace
}  // namespace tilvane
