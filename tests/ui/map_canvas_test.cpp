/*
 * Checks what a map canvas draws and how it turns mouse events into map changes, by comparing
 * grabbed pixels with tile images made here. The canvas is built on an edit buffer: a test writes
 * entries or sets the tool and pen in the buffer, changes zoom or scroll on the canvas, and grabs
 * the result. Mouse events go the other way, into the canvas, and their effect is read back from
 * the buffer. The canvas is 256 pixels square, so the zoom decides both the cell size, 4 to 64
 * pixels, and the number of cells across, 64 down to 4.
 */
#include "ui/map_canvas.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTest>
#include <QTransform>

#include "core/copy_paste_menu.h"
#include "support/headless_platform.h"
#include "support/map_helpers.h"
#include "ui/platform/popup_menu.h"

namespace tilvane::ui {
namespace {

// Written with its alpha byte, because QImage::pixel() gives alpha 0xff for an RGB32 image and the
// whole value is compared.
constexpr QRgb kWhite = 0xffffffffu;

// An asymmetric tile, different for each t, so any mirroring or mix-up shows.
QImage TestTile(int t) {
    // qRgb keeps the low eight bits, so blue wraps for larger t: t = 3 at (7, 7) gives 120 + 196 =
    // 316, stored as 60.
    QImage image(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            image.setPixel(x, y, qRgb(x * 32 + t, y * 32, 40 * t + x * y * 4));
    return image;
}

QImage Checkerboard() {
    QImage image(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            image.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    return image;
}

// QImage equality compares the format too, so images from different sources are brought to one
// format first.
QImage Rgb32(const QImage& image) {
    return image.convertToFormat(QImage::Format_RGB32);
}

// sendEvent delivers at once, so the canvas has handled the move on return. A drag passes
// Qt::LeftButton as held; a move with Qt::NoButton ends it.
void SendMove(QWidget& widget, QPoint p, Qt::MouseButtons buttons) {
    QMouseEvent move(QEvent::MouseMove, QPointF(p), widget.mapToGlobal(QPointF(p)), Qt::NoButton,
                     buttons, {});
    QApplication::sendEvent(&widget, &move);
}

class MapCanvasTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (int t = 0; t < 4; ++t) tiles.push_back(TestTile(t));
        canvas.SetTiles(tiles);
        canvas.show();
    }

    QImage Shot() { return Rgb32(canvas.grab().toImage()); }
    // Visible cell (i, j) of a grabbed canvas.
    QImage Cell(const QImage& shot, int i, int j) const {
        const int size = canvas.CellSize();
        return shot.copy(i * size, j * size, size, size);
    }
    // The pixels that differ between two grabs, as a bounding rectangle.
    static QRect Changed(const QImage& a, const QImage& b) {
        // Starts as a null rectangle, which the union ignores, so two equal grabs give an empty
        // result.
        QRect changed;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y)) changed |= QRect(x, y, 1, 1);
        return changed;
    }
    // Takes a visible cell, which is also the map cell while the scroll origin is (0, 0). With
    // 8-pixel cells, (5, 7) gives the point (44, 60).
    QPoint CentreOf(int i, int j) const {
        const int size = canvas.CellSize();
        return {i * size + size / 2, j * size + size / 2};
    }

    // Members are built in this order and destroyed in reverse. The canvas is built on engine, so
    // the buffer has to come first and outlive it.
    testing::HeadlessPlatform platform;
    MapEditBuffer engine = testing::MakeEngine(32, 32, 4);
    MapCanvas canvas{engine};
    std::vector<QImage> tiles;
};

class MapCanvasZoom : public MapCanvasTest, public ::testing::WithParamInterface<int> {};

TEST_P(MapCanvasZoom, FlippedTilesAreDrawnMirroredAndBothFlipsTurnThemHalfRound) {
    // The last two numbers of an entry are its horizontal and vertical flips, so these cells show
    // tile 1 in its four orientations.
    engine.SetEntry(0, 0, {1, 0, 0});
    engine.SetEntry(1, 0, {1, 1, 0});
    engine.SetEntry(2, 0, {1, 0, 1});
    engine.SetEntry(3, 0, {1, 1, 1});
    canvas.SetZoom(GetParam());
    const int size = canvas.CellSize();
    const QImage shot = Shot();
    ASSERT_EQ(shot.size(), QSize(256, 256));
    const QImage plain = Cell(shot, 0, 0);
    // At zoom 0 a cell has 4 pixels and the tile is averaged, so repeated pixels are expected from
    // 8 pixels up.
    if (size >= 8) {
        EXPECT_EQ(plain,
                  Rgb32(tiles[1].scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation)))
            << "enlarged by repeating pixels";
    }
    EXPECT_EQ(Cell(shot, 1, 0), plain.mirrored(true, false));
    EXPECT_EQ(Cell(shot, 2, 0), plain.mirrored(false, true));
    EXPECT_EQ(Cell(shot, 3, 0), Rgb32(plain.transformed(QTransform().rotate(180))));
    EXPECT_NE(Cell(shot, 1, 0), plain) << "the tile is not symmetric, so mirroring shows";
}

INSTANTIATE_TEST_SUITE_P(Levels, MapCanvasZoom, ::testing::Values(0, 1, 2, 3, 4));

// A set of thousands of tiles at the largest zoom: the scaled tiles are made as cells are
// drawn and held under the budget (all 5000 at once would take over 300 MB), and every cell
// still shows its own tile as the view scrolls over 4096 different ones.
TEST(MapCanvasTiles, ManyTilesAtTheLargestZoomStayWithinTheBudget) {
    testing::HeadlessPlatform platform;
    constexpr int kTiles = 5000;
    MapEditBuffer engine = testing::MakeEngine(64, 64, kTiles);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) engine.SetEntry(x, y, {1 + x + 64 * y, 0, 0});
    std::vector<QImage> images;
    // The sum runs from 0 to 10, so images repeat, but tiles t and t + 1 differ and a tile number
    // off by one is caught.
    for (int t = 0; t < kTiles; ++t) images.push_back(TestTile(t % 7 + t / 7 % 5));
    MapCanvas canvas(engine);
    canvas.SetTiles(images);
    canvas.SetZoom(4);
    const int size = canvas.CellSize();
    ASSERT_EQ(size, 64);
    // Steps by a full view, 4 cells here, so 16 by 16 origins bring each of the 4096 entries into
    // view once.
    for (int y = 0; y < 64; y += canvas.VisibleCount()) {
        for (int x = 0; x < 64; x += canvas.VisibleCount()) {
            canvas.SetScrollOrigin(x, y);
            ASSERT_LE(canvas.VariantBytes(), MapCanvas::kVariantBudget) << x << ", " << y;
            for (const QPoint cell : {QPoint(0, 0), QPoint(3, 2)}) {
                const int tile = 1 + (x + cell.x()) + 64 * (y + cell.y());
                // This canvas is not shown, so the cells are read from Backing(), which holds them
                // once SetScrollOrigin has returned.
                const QImage shown =
                    canvas.Backing().copy(cell.x() * size, cell.y() * size, size, size);
                ASSERT_EQ(Rgb32(shown), Rgb32(images[static_cast<size_t>(tile)].scaled(
                                            size, size, Qt::IgnoreAspectRatio,
                                            Qt::FastTransformation)))
                    << "tile " << tile;
            }
        }
    }
    // Rules out a budget check that passed because nothing was counted.
    EXPECT_GT(canvas.VariantBytes(), 0u);
}

TEST_F(MapCanvasTest, ZoomZeroShrinksEachTwoByTwoBlockToItsAverage) {
    tiles[2] = Checkerboard();
    canvas.SetTiles(tiles);
    engine.SetEntry(0, 0, {1, 0, 0});
    engine.SetEntry(1, 0, {2, 0, 0});
    canvas.SetZoom(0);
    const QImage shot = Shot();
    // Tile 1's block (0..1, 0..1): red 1, 33, 1, 33; green 0, 0, 32, 32; blue 40, 40, 40, 44.
    EXPECT_EQ(shot.pixel(0, 0), qRgb(17, 16, 41));
    // Block (6..7, 6..7): red 193, 225; green 192, 224; blue 40 + 144, 168, 168, 196.
    EXPECT_EQ(shot.pixel(3, 3), qRgb(209, 208, 209));
    // Two black and two white pixels average to 127.5, which is rounded up to 128; sampling one
    // pixel would give 0 or 255.
    for (int y = 0; y < 4; ++y)
        for (int x = 4; x < 8; ++x)
            EXPECT_EQ(shot.pixel(x, y), qRgb(128, 128, 128)) << x << "," << y;
}

TEST_F(MapCanvasTest, CellsBeyondA32WideMapAreWhiteAtZoomZeroAndPressesThereChangeNothing) {
    // The map starts with tile 0, so a plot of tile 3 that got through would show in the entries.
    engine.SetPenTile(3);
    canvas.SetZoom(0);
    EXPECT_EQ(canvas.VisibleCount(), 64);
    const QImage shot = Shot();
    // Counted over the map's own 128 by 128 pixels (32 cells of 4). No average of tile 0 is white,
    // so 0 means the map is drawn right up to its edge.
    int whiteInside = 0;
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            if (x >= 128 || y >= 128) {
                ASSERT_EQ(shot.pixel(x, y), kWhite) << x << "," << y;
            } else if (shot.pixel(x, y) == kWhite) {
                ++whiteInside;
            }
        }
    }
    EXPECT_EQ(whiteInside, 0);

    const std::vector<MapEntry> before = engine.Map().Entries();
    for (QPoint p : {QPoint(200, 50), QPoint(50, 200), QPoint(255, 255), QPoint(128, 0)}) {
        QTest::mouseClick(&canvas, Qt::LeftButton, {}, p);
        QTest::mouseClick(&canvas, Qt::RightButton, {}, p);
        SendMove(canvas, p, Qt::LeftButton);
        SendMove(canvas, p, Qt::NoButton);
    }
    EXPECT_EQ(engine.Map().Entries(), before);
    EXPECT_EQ(Shot(), shot);
}

TEST_F(MapCanvasTest, ACellsRepaintAfterOnePlotRedrawsExactlyThatCell) {
    for (int zoom : {1, 0}) {
        canvas.SetZoom(zoom);
        EXPECT_EQ(canvas.LastPaintDrawnCells(), 32 * 32) << "a full repaint draws every map cell";
        const QImage before = Shot();
        // Tile 3 at zoom 1, then 2 at zoom 0: the second round plots on the same cell and needs
        // another tile for the picture to change.
        engine.SetPenTile(2 + zoom);
        QTest::mouseClick(&canvas, Qt::LeftButton, {}, CentreOf(5, 7));
        EXPECT_EQ(engine.Map().EntryAt(5, 7).tile, 2 + zoom);
        EXPECT_EQ(canvas.LastPaintDrawnCells(), 1) << zoom;
        const int size = canvas.CellSize();
        const QRect changed = Changed(before, Shot());
        EXPECT_FALSE(changed.isEmpty());
        EXPECT_TRUE(QRect(5 * size, 7 * size, size, size).contains(changed)) << zoom;
    }
}

TEST_F(MapCanvasTest, TheScrollOriginMovesBothTheDrawingAndThePointerMapping) {
    engine.SetEntry(10, 5, {3, 1, 0});
    engine.SetPenTile(2);
    canvas.SetZoom(2);
    canvas.SetScrollOrigin(10, 5);
    EXPECT_EQ(canvas.ScrollX(), 10);
    EXPECT_EQ(canvas.ScrollY(), 5);
    // At zoom 2 a cell is 16 pixels: 20 / 16 = 1 and 40 / 16 = 2, added to the origin (10, 5).
    EXPECT_EQ(canvas.CellAt(QPoint(20, 40)), QPoint(11, 7));
    EXPECT_EQ(Cell(Shot(), 0, 0),
              Rgb32(tiles[3].scaled(16, 16, Qt::IgnoreAspectRatio, Qt::FastTransformation))
                  .mirrored(true, false));

    QTest::mouseClick(&canvas, Qt::LeftButton, {}, QPoint(20, 40));
    EXPECT_EQ(engine.Map().EntryAt(11, 7), (MapEntry{2, 0, 0}));
    EXPECT_EQ(canvas.PointerCell(), QPoint(11, 7));
    // 250 / 16 = 15 gives column 25. With 4-pixel cells 250 / 4 = 62 gives 72, past the 32-wide
    // map: the cell is worked out from the pixel position and not held to the map.
    SendMove(canvas, QPoint(250, 3), Qt::NoButton);
    EXPECT_EQ(canvas.PointerCell(), QPoint(25, 5)) << "the last pointer position, at this scroll";
    canvas.SetZoom(0);
    EXPECT_EQ(canvas.PointerCell(), QPoint(72, 5)) << "and at this zoom";
}

TEST_F(MapCanvasTest, SelectionMarksAreWhiteSquaresAndStayAfterTheDrag) {
    engine.SetTool(MapToolMode::CopyPaste);
    QTest::mousePress(&canvas, Qt::LeftButton, {}, CentreOf(2, 2));
    SendMove(canvas, CentreOf(6, 5), Qt::LeftButton);
    const auto whiteCell = [](const QImage& cell) {
        for (int y = 0; y < cell.height(); ++y)
            for (int x = 0; x < cell.width(); ++x)
                if (cell.pixel(x, y) != kWhite) return false;
        return true;
    };
    QImage shot = Shot();
    for (int i = 2; i <= 6; ++i) {
        EXPECT_TRUE(whiteCell(Cell(shot, i, 2))) << i;
        EXPECT_TRUE(whiteCell(Cell(shot, i, 5))) << i;
    }
    EXPECT_TRUE(whiteCell(Cell(shot, 2, 4)));
    EXPECT_TRUE(whiteCell(Cell(shot, 6, 3)));
    EXPECT_FALSE(whiteCell(Cell(shot, 4, 4))) << "inside the outline";
    EXPECT_FALSE(whiteCell(Cell(shot, 7, 2)));

    // No release is sent; the move with no button held ends the drag. The marks survive the grab
    // because it shows the picture as last drawn.
    SendMove(canvas, CentreOf(9, 9), Qt::NoButton);
    shot = Shot();
    EXPECT_TRUE(whiteCell(Cell(shot, 2, 2))) << "left on screen until the next repaint";
    EXPECT_TRUE(whiteCell(Cell(shot, 6, 5)));
}

TEST_F(MapCanvasTest, TheRightButtonPlotsUnderPlotAndOpensTheEnginesMenuUnderCopyPaste) {
    engine.SetPenTile(1);
    QTest::mouseClick(&canvas, Qt::RightButton, {}, CentreOf(3, 4));
    EXPECT_EQ(engine.Map().EntryAt(3, 4).tile, 1);
    EXPECT_TRUE(platform.menus.shown.empty());
    SendMove(canvas, CentreOf(3, 4), Qt::NoButton);
    ASSERT_FALSE(engine.StrokeActive());

    engine.SetTool(MapToolMode::CopyPaste);
    engine.SetPenTile(2);
    // The answer 0 runs no item, so stroke, anchor and map are expected to be untouched
    // afterwards.
    platform.menus.choices = {0};
    const MenuContent idleMenu = engine.PopupMenuContent();
    QTest::mousePress(&canvas, Qt::RightButton, {}, CentreOf(8, 8));
    ASSERT_EQ(platform.menus.shown.size(), 1u);
    EXPECT_EQ(platform.menus.shown[0].content, idleMenu);
    EXPECT_EQ(platform.menus.shown[0].owner, &canvas);
    EXPECT_EQ(platform.menus.shown[0].position, canvas.mapToGlobal(CentreOf(8, 8)));
    EXPECT_FALSE(engine.StrokeActive()) << "no press";
    EXPECT_EQ(engine.AnchorColumn(), -1);
    EXPECT_EQ(engine.Map().EntryAt(8, 8).tile, 0);

    // A chosen item runs: select, then Copy from the menu.
    QTest::mousePress(&canvas, Qt::LeftButton, {}, CentreOf(1, 1));
    SendMove(canvas, CentreOf(3, 4), Qt::LeftButton);
    SendMove(canvas, CentreOf(3, 4), Qt::NoButton);
    platform.menus.choices = {kMenuCopy};
    QTest::mousePress(&canvas, Qt::RightButton, {}, CentreOf(10, 10));
    EXPECT_TRUE(engine.Cut().hasCut);
    EXPECT_EQ(engine.Cut().cutWidth, 3);
    EXPECT_EQ(engine.Cut().cutHeight, 4);
    // Cut entries go row by row. The selection (1, 1) to (3, 4) is 3 by 4, so (3, 4) is column 2
    // of row 3, index 11, with the tile 1 plotted at the start.
    EXPECT_EQ(engine.Cut().cutEntries[static_cast<size_t>(2 + 3 * 3)].tile, 1) << "cell (3, 4)";
}

TEST_F(MapCanvasTest, TilesWithoutAnImageAreBlackAndNumbersBeyondTheSetMagenta) {
    tiles[1] = QImage();
    canvas.SetTiles(tiles);
    // The engine now counts 8 tiles while the canvas has entries for 0 to 3, which puts tile 6
    // beyond the set.
    engine.SetTileCount(8);
    engine.SetEntry(0, 0, {1, 0, 0});
    engine.SetEntry(1, 0, {6, 1, 1});
    engine.SetEntry(2, 0, {3, 0, 0});
    engine.RepaintAll();
    const QImage shot = Shot();
    EXPECT_EQ(shot.pixel(4, 4), qRgb(0, 0, 0));
    EXPECT_EQ(shot.pixel(15, 7), MapCanvas::kMissingTileColour);
    EXPECT_EQ(shot.pixel(8, 0), MapCanvas::kMissingTileColour);

    // A cells repaint that replaces a drawn tile by one without an image draws it too.
    engine.SetPenTile(1);
    // Tile 3 left (227, 224, 60) in this corner, so black shows that the old tile was painted
    // over.
    QTest::mouseClick(&canvas, Qt::LeftButton, {}, CentreOf(2, 0));
    EXPECT_EQ(Cell(Shot(), 2, 0).pixel(7, 7), qRgb(0, 0, 0));
}

TEST_F(MapCanvasTest, ZoomLevelsOutsideTheRangeAreHeldWithinIt) {
    canvas.SetZoom(9);
    EXPECT_EQ(canvas.Zoom(), 4);
    EXPECT_EQ(canvas.CellSize(), 64);
    EXPECT_EQ(canvas.VisibleCount(), 4);
    EXPECT_EQ(canvas.LastPaintDrawnCells(), 16);
    canvas.SetZoom(-2);
    EXPECT_EQ(canvas.Zoom(), 0);
    EXPECT_EQ(canvas.VisibleCount(), 64);
    EXPECT_EQ(canvas.size(), QSize(256, 256));
}

TEST_F(MapCanvasTest, AMapResizeRepaintsFullyAtTheNewSize) {
    canvas.SetZoom(0);
    // At zoom 0 the 64 by 48 map fits the view, so its 3072 cells are drawn. It ends at y = 48 * 4
    // = 192, where white begins.
    engine.ResizeMap(64, 48, true);
    EXPECT_EQ(canvas.LastPaintDrawnCells(), 64 * 48);
    const QImage shot = Shot();
    EXPECT_NE(shot.pixel(255, 191), kWhite) << "map cell (63, 47)";
    EXPECT_EQ(shot.pixel(255, 192), kWhite);
}

}  // namespace
}  // namespace tilvane::ui
