/*
 * Drives the key-to-tile mappings dialog through its real widgets while it runs modally on a
 * headless platform. A test hands its steps to Run, which queues them for the platform to perform
 * on the open dialog; the DialogResult and the final Mappings are read after Run returns. Two
 * offsets recur: a key's row in the key list is its character code minus 32, and a tile's index is
 * one less than the number shown in the mapping lines.
 */
#include "ui/key_mappings_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "support/headless_platform.h"
#include "ui/platform/list_box.h"
#include "ui/platform/owner_drawn_list.h"

namespace tilvane::ui {
namespace {

using D = KeyMappingsDialog;

// Red follows x, green follows y and blue follows the tile number, so a misplaced or mirrored
// pixel shows up in a comparison. qRgb keeps eight bits of each component, so blue repeats after
// 32 tiles: tile 32 looks like tile 0.
std::vector<QImage> Tiles(int count) {
    std::vector<QImage> tiles;
    for (int t = 0; t < count; ++t) {
        QImage image(8, 8, QImage::Format_RGB32);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) image.setPixel(x, y, qRgb(x * 32, y * 32, t * 8));
        tiles.push_back(image);
    }
    return tiles;
}

class KeyMappingsDialogTest : public ::testing::Test {
  protected:
    // Runs the dialog, doing what inside it.
    DialogResult Run(D& dialog, std::function<void()> what) {
        // The action has to be queued before dialog.Run(), which does not return to the test until
        // the dialog is done. The callable is moved into the queued lambda, but what it captures
        // by reference still belongs to the test body.
        platform.dialogs.actions.push_back([what = std::move(what)](QDialog&) { what(); });
        return dialog.Run();
    }
    static void Click(D& dialog, int id) { dialog.Controls().Button(id)->click(); }
    static QComboBox* Keys(D& dialog) { return dialog.Controls().List(D::kKeyList); }
    static QComboBox* TileList(D& dialog) { return dialog.Controls().List(D::kTileList); }
    static QStringList Lines(D& dialog) {
        return dialog.Controls().ListBoxControl(D::kMappingsList)->Lines();
    }

    // GoogleTest builds a new fixture for each test, so no queued action carries over from one
    // test to the next.
    testing::HeadlessPlatform platform;
};

TEST_F(KeyMappingsDialogTest, OpensWithEveryKeyEveryTileAndTheMappingsListed) {
    KeyMappings given;
    given.Set('A', 10);
    given.Set(' ', 0);
    given.Set(200, 3);  // no key of the list: not shown
    D dialog(Tiles(12), given);
    EXPECT_EQ(dialog.windowTitle(), "Key To Tile Mappings (for Text mode only)");
    Run(dialog, [&] {
        QComboBox* keys = Keys(dialog);
        // The rows cover the printable characters 32 to 126, and 126 - 32 + 1 = 95. A failed
        // ASSERT here leaves only the lambda, not the test that called Run.
        ASSERT_EQ(keys->count(), 95);
        EXPECT_EQ(keys->itemText(0), "SPACE");
        EXPECT_EQ(keys->itemText(1), "!");
        EXPECT_EQ(keys->itemText('A' - 32), "A");
        EXPECT_EQ(keys->itemText(94), "~");
        EXPECT_EQ(keys->currentIndex(), 0);
        EXPECT_EQ(TileList(dialog)->count(), 12);
        EXPECT_EQ(TileList(dialog)->currentIndex(), 0);
        // Lines go by key code, not by the order of the Set calls: SPACE (32) comes before A (65)
        // though A was set first. Tile index 10 is written as Tile 11.
        EXPECT_EQ(Lines(dialog), (QStringList{"SPACE\tTile 1", "A\tTile 11"}));
        const ListBox* list = dialog.Controls().ListBoxControl(D::kMappingsList);
        // The tab stop is given in dialog units, so the expected pixels depend on the dialog's own
        // units and not on a fixed number.
        EXPECT_EQ(list->TabStopPixels(), std::vector<int>{dialog.Controls().Units().ToPixelsX(60)});
        EXPECT_EQ(list->selectionMode(), QAbstractItemView::NoSelection);
    });
}

TEST_F(KeyMappingsDialogTest, SetAndClearWorkOnTheSelectedKeyAndTile) {
    D dialog(Tiles(12), {});
    Run(dialog, [&] {
        Keys(dialog)->setCurrentIndex('B' - 32);
        TileList(dialog)->setCurrentIndex(4);
        Click(dialog, D::kSetButton);
        TileList(dialog)->setCurrentIndex(7);
        // B already maps to index 4; a second Set on the same key must overwrite it with 7, not
        // add another line.
        Click(dialog, D::kSetButton);  // replaces
        Keys(dialog)->setCurrentIndex('#' - 32);
        Click(dialog, D::kSetButton);
        // '#' is 35 and B is 66, so the later mapping is listed first.
        EXPECT_EQ(Lines(dialog), (QStringList{"#\tTile 8", "B\tTile 8"}));
        // Clear goes by the key selected in the key list, still '#', and leaves B alone although
        // it has the same tile.
        Click(dialog, D::kClearButton);
        Keys(dialog)->setCurrentIndex('z' - 32);
        Click(dialog, D::kClearButton);  // no mapping: nothing
        EXPECT_EQ(Lines(dialog), (QStringList{"B\tTile 8"}));
        EXPECT_EQ(Keys(dialog)->currentIndex(), 'z' - 32) << "Set and Clear select nothing else";
        EXPECT_EQ(TileList(dialog)->currentIndex(), 7);
        Click(dialog, D::kClearAllButton);
        EXPECT_TRUE(Lines(dialog).isEmpty());
        Click(dialog, kIdOk);
    });
    EXPECT_TRUE(dialog.Mappings().Empty());
}

TEST_F(KeyMappingsDialogTest, SetNextGoesFromTildeToSpaceAndKeepsTheTile) {
    D dialog(Tiles(3), {});
    Run(dialog, [&] {
        // Row 94 is '~', the last key, so the step after it has to wrap to row 0.
        Keys(dialog)->setCurrentIndex(94);
        TileList(dialog)->setCurrentIndex(2);
        Click(dialog, D::kSetNextButton);
        EXPECT_EQ(Keys(dialog)->currentText(), "SPACE");
        EXPECT_EQ(TileList(dialog)->currentIndex(), 2);
        Click(dialog, D::kSetNextButton);
        EXPECT_EQ(Keys(dialog)->currentText(), "!");
        // Each click stores under the key selected before the move: the first wrote '~', the
        // second SPACE, and '!' is selected but not yet mapped.
        EXPECT_EQ(Lines(dialog), (QStringList{"SPACE\tTile 3", "~\tTile 3"}));
        Click(dialog, kIdOk);
    });
}

TEST_F(KeyMappingsDialogTest, SetNextBothTwentySixTimesMapsTheAlphabetToARunOfTiles) {
    D dialog(Tiles(40), {});
    const DialogResult result = Run(dialog, [&] {
        Keys(dialog)->setCurrentIndex('A' - 32);
        TileList(dialog)->setCurrentIndex(5);
        // Starting at key row 33 and tile 5, the clicks end at row 59, which is code 91 or '[',
        // and at tile 31. The last pair stored is Z with index 30, shown as Tile 31.
        for (int i = 0; i < 26; ++i) Click(dialog, D::kSetNextBothButton);
        EXPECT_EQ(Keys(dialog)->currentText(), "[");
        EXPECT_EQ(TileList(dialog)->currentIndex(), 31);
        EXPECT_EQ(Lines(dialog).size(), 26);
        EXPECT_EQ(Lines(dialog).front(), "A\tTile 6");
        EXPECT_EQ(Lines(dialog).back(), "Z\tTile 31");
        Click(dialog, kIdOk);
    });
    EXPECT_EQ(result, DialogResult::Ok);
    ASSERT_EQ(dialog.Mappings().Count(), 26);
    for (int k = 'A'; k <= 'Z'; ++k) EXPECT_EQ(dialog.Mappings().Find(k), k - 'A' + 5);
}

TEST_F(KeyMappingsDialogTest, SetNextBothWrapsTheTileListToo) {
    D dialog(Tiles(2), {});
    Run(dialog, [&] {
        TileList(dialog)->setCurrentIndex(1);
        // With two tiles, index 1 is the last, so the tile goes back to 0 while the key moves from
        // SPACE to '!'; the two lists wrap independently.
        Click(dialog, D::kSetNextBothButton);
        EXPECT_EQ(TileList(dialog)->currentIndex(), 0);
        EXPECT_EQ(Keys(dialog)->currentText(), "!");
        Click(dialog, kIdOk);
    });
}

TEST_F(KeyMappingsDialogTest, CancelAfterSeveralSetsLeavesTheMappingsAsGiven) {
    KeyMappings given;
    given.Set('Q', 1);
    // A separate copy to compare with, so that a change made to given through the dialog would be
    // noticed.
    const KeyMappings callers = given;
    D dialog(Tiles(5), given);
    const DialogResult result = Run(dialog, [&] {
        // These clicks map SPACE to '#' onto tiles 0 to 3. Clearing everything and setting once
        // more then leaves a working table that also lacks the given Q, so Cancel has both
        // additions and a removal to discard.
        for (int i = 0; i < 4; ++i) Click(dialog, D::kSetNextBothButton);
        Click(dialog, D::kClearAllButton);
        Click(dialog, D::kSetButton);
        Click(dialog, kIdCancel);
    });
    EXPECT_EQ(result, DialogResult::Cancel);
    EXPECT_EQ(given, callers);
    EXPECT_EQ(dialog.Mappings(), callers) << "what a caller might take is the table it gave";

    // Escape must discard edits just as the Cancel button does, checked on a second dialog because
    // the first has already ended.
    D escaped(Tiles(5), given);
    Run(escaped, [&] {
        Click(escaped, D::kSetButton);
        QTest::keyClick(&escaped, Qt::Key_Escape);
    });
    EXPECT_EQ(escaped.Mappings(), callers);
}

TEST_F(KeyMappingsDialogTest, TileItemsAre18PixelsHighWithTheTileDoubledOnePixelIn) {
    std::vector<QImage> tiles = Tiles(3);
    tiles[1] = QImage();  // a tile the platform could make no image for
    D dialog(tiles, {});
    Run(dialog, [&] {
        auto* list = dialog.Controls().OwnerDrawnListControl(D::kTileList);
        ASSERT_NE(list, nullptr);
        // An 8-pixel tile doubled is 16, and one pixel above and one below make 18.
        EXPECT_EQ(list->view()->sizeHintForRow(0), 18);
        EXPECT_GE(list->height(), 18) << "the closed box holds a whole item";

        QImage canvas(40, 18, QImage::Format_RGB32);
        QPainter painter(&canvas);
        const auto draw = [&](int index, bool selected) {
            // This colour is neither of the two fills passed below, so a pixel that PaintItem
            // leaves untouched cannot pass for a painted one.
            canvas.fill(qRgb(1, 2, 3));
            list->PaintItem({&painter, QRect(0, 0, 40, 18), index, selected, QColor(10, 20, 30),
                             QColor(200, 210, 220)});
        };
        draw(2, true);
        EXPECT_EQ(canvas.pixel(0, 0), qRgb(10, 20, 30)) << "highlight around the tile";
        // The doubled tile covers 1 to 16 in both directions, so 0 and 17 are the border just
        // outside it.
        EXPECT_EQ(canvas.pixel(17, 17), qRgb(10, 20, 30));
        EXPECT_EQ(canvas.pixel(30, 5), qRgb(10, 20, 30));
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                // Halving as integers gives each source pixel a 2 by 2 block: canvas columns 1 and
                // 2 both come from tile column 0, and column 16 from 15 / 2 = 7.
                ASSERT_EQ(canvas.pixel(1 + x, 1 + y), tiles[2].pixel(x / 2, y / 2))
                    << x << "," << y;
            }
        }
        draw(0, false);
        EXPECT_EQ(canvas.pixel(0, 0), qRgb(200, 210, 220));
        EXPECT_EQ(canvas.pixel(16, 16), tiles[0].pixel(7, 7));
        // Index -1 stands for an empty selection. The point (8, 8) lies where a tile would be, so
        // the fill colour there shows that none was drawn.
        draw(-1, true);
        EXPECT_EQ(canvas.pixel(8, 8), qRgb(10, 20, 30)) << "no item: only the fill";
        draw(1, false);
        EXPECT_EQ(canvas.pixel(8, 8), qRgb(200, 210, 220)) << "no image: only the fill";
        painter.end();
        Click(dialog, kIdOk);
    });
}

// The key list and a long tile list drop as far as the 185 dialog units of their rectangles,
// not to the foot of the screen, and scroll to the rest.
TEST_F(KeyMappingsDialogTest, TheKeyAndTileListsDropAsTallAsTheirRectangles) {
    // Both lists need more rows than fit in the drop height, or the scroll bar check below would
    // fail; hence 300 tiles beside the 95 keys.
    D dialog(Tiles(300), KeyMappings{});
    const QByteArray shots = qgetenv("TILVANE_SCREENSHOT_DIR");
    Run(dialog, [&] {
        dialog.show();
        QApplication::processEvents();
        const int dropped = dialog.Controls().Units().ToPixelsY(185);
        for (QComboBox* list : {Keys(dialog), TileList(dialog)}) {
            list->showPopup();
            QApplication::processEvents();
            QWidget* popup = list->view()->window();
            ASSERT_TRUE(popup->isVisible());
            const int top = list->mapToGlobal(QPoint(0, 0)).y();
            const int bottom = popup->mapToGlobal(QPoint(0, popup->height())).y();
            const int row = list->view()->sizeHintForRow(0);
            EXPECT_LE(bottom, top + dropped + 4);
            // Only whole rows are shown, so the popup may end up to one row short, with 4 pixels
            // for frames. For 18-pixel tile rows the bottom may lie from 22 pixels above the exact
            // height to 4 below it.
            EXPECT_GE(bottom, top + dropped - row - 4);
            EXPECT_GT(list->view()->verticalScrollBar()->maximum(), 0);
            if (!shots.isEmpty()) {
                QPixmap shot = dialog.grab();
                QPainter painter(&shot);
                // The popup is a window of its own and is missing from dialog.grab(), so its
                // picture is pasted in just below the closed box.
                painter.drawPixmap(list->pos() + QPoint(0, list->height()), popup->grab());
                painter.end();
                shot.save(QString::fromUtf8(shots) + "/key-mappings-dropped-" +
                          (list == Keys(dialog) ? "keys" : "tiles") + ".png");
            }
            list->hidePopup();
        }
    });
}

// The shown number is the index plus one, which for 2147483647 does not fit a 32-bit int; the sum
// must be made in a wider type. At the other end, -1 gives Tile 0.
TEST(KeyMappingsLines, ShowTheTileFromOneEvenForTheLargestNumber) {
    KeyMappings m;
    m.Set('~', 2147483647);
    m.Set('0', -1);
    EXPECT_EQ(D::MappingLines(m), (QStringList{"0\tTile 0", "~\tTile 2147483648"}));
}

}  // namespace
}  // namespace tilvane::ui
