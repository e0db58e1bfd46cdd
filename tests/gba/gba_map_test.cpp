// The generated map C, compiled with the tile set's own sprite C into a ROM
// and run in an emulator, shows in every screen window of the map what the
// map canvas shows for the same cells.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>

#include "core/map/map_size_table.h"
#include "core/map/tile_set.h"
#include "gba/gba_rom_builder.h"
#include "support/temp_dir.h"
#include "ui/map_canvas.h"
#include "ui/tile_images.h"

namespace tilvane {
namespace {

using testing::GbaFrame;
using testing::MapMailbox;

constexpr int kTileSide = TileSet::kTileSide;

// Every entry differs from every other in its top five bits (red and green
// give k back), and the entries of a bank lie far apart, so a person can
// read the picture.
Palette DistinctPalette() {
    Palette palette{};
    for (int k = 0; k < kPaletteSize; ++k)
        palette[static_cast<size_t>(k)] = {(k * 13) & 31, (k >> 5) * 4 + 2, (k * 7 + 16) & 31};
    return palette;
}

uint32_t Mix(uint32_t h) {
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    return h ^ (h >> 15);
}

// count 8x8 sprites whose images have no symmetry and differ from each other,
// with some 0 pixels, which the GBA leaves to the backdrop. 16-colour tiles
// are spread over every bank; 256-colour ones have banks too, which must not
// reach the map.
SpriteSet TileSprites(int count, bool sixteenColours) {
    SpriteSet set;
    set.palette = DistinctPalette();
    set.is16Colour = sixteenColours ? 1 : 0;
    for (int t = 0; t < count; ++t) {
        Sprite s;
        s.SetColourMode(sixteenColours);
        s.SetSize(kTileSide, kTileSide);
        const int colours = sixteenColours ? 16 : 256;
        for (int y = 0; y < kTileSide; ++y) {
            for (int x = 0; x < kTileSide; ++x) {
                // A bar along the top and the left, so a person sees the
                // flips; the rest tells the tiles apart.
                const uint32_t h = Mix(static_cast<uint32_t>(t) * 0x9E3779B1u +
                                       static_cast<uint32_t>(x + y * kTileSide) * 0x85EBCA77u);
                int value = 1 + static_cast<int>(h % static_cast<uint32_t>(colours - 1));
                if (x == 0 || y == 0)
                    value = colours - 1 - t % 4;
                else if ((x + 2 * y + t) % 9 == 0)
                    value = 0;
                s.SetPixel(x, y, value);
            }
        }
        // Banks rise with the tile number, so each quarter of a map has
        // banks of its own and a person sees the screen blocks.
        s.SetBank(t * kBankCount / count);
        set.Append(s);
    }
    return set;
}

using TileKey = std::pair<int, std::vector<int>>;

// The pixels under a flip, and the bank where it shows.
TileKey KeyOf(const Sprite& s, bool sixteenColours, bool hFlip, bool vFlip) {
    TileKey key{sixteenColours ? s.GetBank() : 0, {}};
    for (int y = 0; y < kTileSide; ++y)
        for (int x = 0; x < kTileSide; ++x)
            key.second.push_back(
                s.GetPixel(hFlip ? kTileSide - 1 - x : x, vFlip ? kTileSide - 1 - y : y));
    return key;
}

// A wrong tile, flip or bank on the GBA must change the picture.
void ExpectEveryTileAndFlipDiffers(const SpriteSet& set) {
    std::set<TileKey> seen;
    for (int t = 0; t < set.Count(); ++t) {
        for (int flips = 0; flips < 4; ++flips)
            seen.insert(KeyOf(set.At(t), set.is16Colour == 1, flips & 1, flips & 2));
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(set.Count() * 4));
}

// Each quarter of the map takes its own quarter of the tiles, so a screen
// block in the wrong place shows; neighbouring cells differ, so two tiles of
// a rotate/scale pair swapped show. Text maps get every flip.
MapEntry PatternEntry(int x, int y, int width, int height, int tileCount, bool flips) {
    const int halfWidth = width / 2;
    const int halfHeight = height / 2;
    const int quarter = (x >= halfWidth ? 1 : 0) + (y >= halfHeight ? 2 : 0);
    const int band = tileCount / 4;
    MapEntry entry;
    entry.tile = quarter * band + (x % halfWidth + (y % halfHeight) * 7) % band;
    if (flips) {
        const int f = (x + y / 2 + quarter) % 4;
        entry.hFlip = static_cast<uint8_t>(f & 1);
        entry.vFlip = static_cast<uint8_t>(f >> 1);
    }
    return entry;
}

// Where the windows of one axis start, in pixels, so that together they show
// the whole map; none reaches past its end.
std::vector<int> WindowStarts(int mapPixels, int screenPixels) {
    std::vector<int> starts{0};
    for (int at = screenPixels; at < mapPixels - screenPixels; at += screenPixels)
        starts.push_back(at);
    if (mapPixels > screenPixels) starts.push_back(mapPixels - screenPixels);
    return starts;
}

// Never a screen colour, which has components that are multiples of 8.
const QRgb kTransparentMark = qRgb(1, 2, 3);

// The editor's tile images with the 0 pixels marked, so that a second
// canvas tells where the GBA shows the backdrop instead.
std::vector<QImage> MarkedTileImages(const SpriteSet& set, const TileSet& tiles) {
    std::vector<QImage> images = ui::TileImagesOf(tiles);
    for (int t = 0; t < set.Count(); ++t) {
        for (int y = 0; y < kTileSide; ++y)
            for (int x = 0; x < kTileSide; ++x)
                if (set.At(t).GetPixel(x, y) == 0)
                    images[static_cast<size_t>(t)].setPixel(x, y, kTransparentMark);
    }
    return images;
}

QImage FrameImage(const GbaFrame& frame) {
    QImage image(GbaFrame::kWidth, GbaFrame::kHeight, QImage::Format_RGB32);
    for (int y = 0; y < GbaFrame::kHeight; ++y)
        for (int x = 0; x < GbaFrame::kWidth; ++x) {
            const auto p = frame.At(x, y);
            image.setPixel(x, y, qRgb(p.red, p.green, p.blue));
        }
    return image;
}

// Asks the display program for the window at (x, y) and gives the first
// frame drawn wholly there, or nothing when the program does not answer.
std::optional<GbaFrame> ShowWindow(testing::GbaSession& gba, int x, int y, uint16_t request) {
    gba.Write16(MapMailbox::kX, static_cast<uint16_t>(x));
    gba.Write16(MapMailbox::kY, static_cast<uint16_t>(y));
    gba.Write16(MapMailbox::kRequest, request);
    for (int frames = 0; gba.Read16(MapMailbox::kShown) != request; ++frames) {
        if (frames == 120) return std::nullopt;
        gba.RunFrames(1);
    }
    gba.RunFrames(1);
    return gba.Frame();
}

// What the GBA must show in the window at (ox, oy): the canvas's pixels,
// with the backdrop where the marked canvas has a 0 pixel and, beyond a
// rotate/scale map (which does not wrap), where the canvas shows white. The
// canvases show the map from the window's top-left cell.
std::vector<ScreenColour> ExpectedWindow(const QImage& shot, const QImage& marks, int ox, int oy,
                                         int mapWidth, int mapHeight, ScreenColour backdrop) {
    std::vector<ScreenColour> picture(GbaFrame::kWidth * GbaFrame::kHeight, backdrop);
    const int cropX = ox % kTileSide;
    const int cropY = oy % kTileSide;
    for (int y = 0; y < GbaFrame::kHeight && oy + y < mapHeight; ++y) {
        for (int x = 0; x < GbaFrame::kWidth && ox + x < mapWidth; ++x) {
            if (marks.pixel(cropX + x, cropY + y) == kTransparentMark) continue;
            const QRgb shown = shot.pixel(cropX + x, cropY + y);
            picture[static_cast<size_t>(x + y * GbaFrame::kWidth)] = {
                static_cast<uint8_t>(qRed(shown)), static_cast<uint8_t>(qGreen(shown)),
                static_cast<uint8_t>(qBlue(shown))};
        }
    }
    return picture;
}

// Pixels that differ in the top five bits of a component (the emulator
// widens five bits to eight its own way); the first few are reported.
int Mismatches(const GbaFrame& frame, const std::vector<ScreenColour>& expected, int ox, int oy) {
    int mismatches = 0;
    for (int y = 0; y < GbaFrame::kHeight; ++y) {
        for (int x = 0; x < GbaFrame::kWidth; ++x) {
            const auto got = frame.At(x, y);
            const ScreenColour& want = expected[static_cast<size_t>(x + y * GbaFrame::kWidth)];
            const bool same = (got.red >> 3) == (want.red >> 3) &&
                              (got.green >> 3) == (want.green >> 3) &&
                              (got.blue >> 3) == (want.blue >> 3);
            if (!same && ++mismatches <= 5) {
                ADD_FAILURE() << "map pixel (" << ox + x << ", " << oy + y << "): emulator "
                              << int(got.red) << "," << int(got.green) << "," << int(got.blue)
                              << " editor " << int(want.red) << "," << int(want.green) << ","
                              << int(want.blue);
            }
        }
    }
    return mismatches;
}

struct MapCase {
    const char* name;
    bool rotateScale;
    int sizeIndex;
    bool sixteenColours;
    int tileCount;
};

std::ostream& operator<<(std::ostream& out, const MapCase& c) {
    return out << c.name;
}

class GbaMaps : public ::testing::TestWithParam<MapCase> {};

TEST_P(GbaMaps, EveryWindowOfTheMapShowsWhatTheCanvasShows) {
    const MapCase& c = GetParam();
    const SpriteSet set = TileSprites(c.tileCount, c.sixteenColours);
    ExpectEveryTileAndFlipDiffers(set);
    const TileSet tiles = BuildTileSet(set);
    const MapSize size = MapSizeTable::SizeOf(c.rotateScale, c.sizeIndex);

    MapEditBuffer engine;
    engine.SetTiles(tiles);
    engine.SetRotateScale(c.rotateScale);
    engine.ResizeMap(size.width, size.height, false);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            engine.SetEntry(
                x, y, PatternEntry(x, y, size.width, size.height, c.tileCount, !c.rotateScale));

    testing::TempDir dir;
    std::string error;
    const MapCLayout layout{c.rotateScale, c.sizeIndex, size.width, size.height, c.sixteenColours};
    const auto rom = testing::BuildMapRom(set, engine, layout, dir.Path().string(), error);
    ASSERT_TRUE(rom) << error;
    const auto gba = testing::GbaSession::Open(*rom, error);
    ASSERT_TRUE(gba) << error;

    ui::MapCanvas canvas(engine);
    canvas.SetTiles(ui::TileImagesOf(tiles));
    canvas.SetZoom(1);
    ASSERT_EQ(canvas.CellSize(), kTileSide);
    ui::MapCanvas transparency(engine);
    transparency.SetTiles(MarkedTileImages(set, tiles));
    transparency.SetZoom(1);

    const int mapWidth = size.width * kTileSide;
    const int mapHeight = size.height * kTileSide;
    const ScreenColour backdrop = ToScreenColour(set.palette[0]);
    const std::vector<int> xs = WindowStarts(mapWidth, GbaFrame::kWidth);
    const std::vector<int> ys = WindowStarts(mapHeight, GbaFrame::kHeight);
    // The window saved for a person to look at: the one nearest the middle.
    auto nearest = [](const std::vector<int>& starts, int target) {
        int best = starts.front();
        for (int s : starts)
            if (std::abs(s - target) < std::abs(best - target)) best = s;
        return best;
    };
    const int savedX = nearest(xs, (mapWidth - GbaFrame::kWidth) / 2);
    const int savedY = nearest(ys, (mapHeight - GbaFrame::kHeight) / 2);

    uint16_t request = 0;
    for (int oy : ys) {
        for (int ox : xs) {
            SCOPED_TRACE("window at " + std::to_string(ox) + ", " + std::to_string(oy));
            const auto frame = ShowWindow(*gba, ox, oy, ++request);
            ASSERT_TRUE(frame) << "the display program did not scroll";

            canvas.SetScrollOrigin(ox / kTileSide, oy / kTileSide);
            transparency.SetScrollOrigin(ox / kTileSide, oy / kTileSide);
            const QImage shot = canvas.grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QImage marks =
                transparency.grab().toImage().convertToFormat(QImage::Format_RGB32);
            if (ox == savedX && oy == savedY) {
                const std::string stem = std::string(TILVANE_GBA_FRAMES_DIR) + "/map-" + c.name;
                std::filesystem::create_directories(TILVANE_GBA_FRAMES_DIR);
                FrameImage(*frame).save(QString::fromStdString(stem + "-gba.png"));
                shot.copy(ox % kTileSide, oy % kTileSide, GbaFrame::kWidth, GbaFrame::kHeight)
                    .save(QString::fromStdString(stem + "-editor.png"));
            }
            const auto expected =
                ExpectedWindow(shot, marks, ox, oy, mapWidth, mapHeight, backdrop);
            EXPECT_EQ(Mismatches(*frame, expected, ox, oy), 0);
        }
    }
}

// Tile counts: the 16-colour text maps reach tile numbers of 512 and more (the
// top bit of the entry's ten), the 256-colour one numbers above 255, the
// rotate/scale maps every tile of their byte.
INSTANTIATE_TEST_SUITE_P(Maps, GbaMaps,
                         ::testing::Values(MapCase{"text-256x256-16", false, 0, true, 600},
                                           MapCase{"text-512x256-16", false, 1, true, 600},
                                           MapCase{"text-256x512-16", false, 2, true, 600},
                                           MapCase{"text-512x512-16", false, 3, true, 600},
                                           MapCase{"text-512x512-256", false, 3, false, 300},
                                           MapCase{"rotscale-128x128", true, 0, false, 256},
                                           MapCase{"rotscale-256x256", true, 1, false, 256},
                                           MapCase{"rotscale-512x512", true, 2, false, 256},
                                           MapCase{"rotscale-1024x1024", true, 3, false, 256}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (ch == '-') ch = '_';
                             return name;
                         });

}  // namespace
}  // namespace tilvane
