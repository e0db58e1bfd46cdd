/*
 * Builds dialogs from control tables and checks the list widgets that come out: plain list boxes,
 * drop-down lists and owner-drawn lists. The shared fixture builds and shows one small table
 * before each test, while the drop-down test makes its own dialog with lists longer than their
 * rectangles. Expected positions come from the same dialog units as the controls, so they follow
 * the font in use. Popup and text checks process events first, because Qt finishes layout later
 * than the call that asks for it.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPainter>
#include <QScrollBar>

#include "ui/platform/dialog_controls.h"
#include "ui/platform/list_box.h"
#include "ui/platform/owner_drawn_list.h"

namespace tilvane::ui {
namespace {

// Three rows that differ in what matters here: 20 forbids selection, 21 is owner-drawn with items
// 18 pixels high, and 22 leaves out style and items to get the defaults.
ControlTable ListTable() {
    using K = ControlKind;
    ControlTable t{"Lists", 200, 120, {}};
    t.rows = {
        {20, K::ListBox, "", {5, 5, 100, 100}, kNoSelection, {"one", "two"}},
        {21, K::OwnerDrawnList, "", {110, 5, 40, 100}, kNoStyle, {"a", "b", "c"}, kNoId, 18},
        {22, K::ListBox, "", {155, 5, 40, 40}},
    };
    return t;
}

class ListControlsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        controls.Build(&dialog, ListTable());
        dialog.show();
    }
    // Declared before controls, so the dialog is destroyed after them and outlives whatever they
    // hold of its widgets.
    QDialog dialog;
    DialogControls controls;
};

TEST_F(ListControlsTest, TablesBuildListBoxesAndOwnerDrawnLists) {
    ListBox* lines = controls.ListBoxControl(20);
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->geometry(), controls.Units().ToPixels({5, 5, 100, 100}));
    EXPECT_EQ(lines->Lines(), (QStringList{"one", "two"}));
    EXPECT_EQ(lines->selectionMode(), QAbstractItemView::NoSelection);
    EXPECT_NE(controls.ListBoxControl(22)->selectionMode(), QAbstractItemView::NoSelection);
    // List answers only for drop-down lists, so a list box id gives null and not a wrongly typed
    // widget.
    EXPECT_EQ(controls.List(20), nullptr);

    OwnerDrawnList* drawn = controls.OwnerDrawnListControl(21);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(controls.List(21), drawn) << "a drop-down list like any other";
    EXPECT_EQ(drawn->count(), 3);
    // A combo box normally selects the first item added to it; a list built from a table must
    // start with nothing selected.
    EXPECT_EQ(drawn->currentIndex(), -1);
    const QRect dropped = controls.Units().ToPixels({110, 5, 40, 100});
    EXPECT_EQ(drawn->pos(), dropped.topLeft());
    EXPECT_EQ(drawn->width(), dropped.width());
    EXPECT_LT(drawn->height(), dropped.height());
    // The table rectangle spans the closed box and its drop together, so only what is left below
    // the box counts. If the rectangle were 200 pixels and the box 20, 180 / 18 would allow 10
    // items; a remainder is dropped.
    EXPECT_EQ(drawn->maxVisibleItems(), (dropped.height() - drawn->height()) / 18);

    std::vector<int> painted;
    drawn->SetItemPainter([&](const OwnerDrawnItem& item) { painted.push_back(item.index); });
    drawn->setCurrentIndex(2);
    // grab renders at once, without waiting for a paint event, so painted is filled by the next
    // line. Exactly one call is expected, for index 2.
    drawn->grab();
    EXPECT_EQ(painted, std::vector<int>{2}) << "the closed box shows the selected item";
}

// A dropped list is as tall as its table rectangle allows, on any style, and scrolls beyond:
// a list of all the keys or tiles opened as tall as the screen otherwise.
TEST(DroppedListTest, OpensAtTheTablesHeightAndScrollsBeyond) {
    using K = ControlKind;
    QStringList many;
    for (int i = 0; i < 300; ++i) many << QString::number(i);
    ControlTable t{"Drop", 200, 200, {}};
    // Two lists overflow their rectangles and one does not, so both the limit and the shrinking to
    // fit are covered.
    t.rows = {
        {30, K::DropDownList, "", {5, 5, 40, 185}, kNoStyle, many},
        {31, K::OwnerDrawnList, "", {50, 5, 40, 185}, kNoStyle, many, kNoId, 18},
        {32, K::DropDownList, "", {95, 5, 40, 185}, kNoStyle, {"a", "b", "c"}},
    };
    QDialog dialog;
    DialogControls controls;
    controls.Build(&dialog, t);
    dialog.show();
    QApplication::processEvents();
    for (int id : {30, 31, 32}) {
        SCOPED_TRACE(id);
        QComboBox* list = controls.List(id);
        // The id doubles as an index, 31 - 30 = 1 for the second row, so the rows must stay in id
        // order from 30 without gaps.
        const QRect dropped = controls.Units().ToPixels(t.rows[static_cast<size_t>(id - 30)].rect);
        list->setCurrentIndex(0);
        list->showPopup();
        QApplication::processEvents();
        QWidget* popup = list->view()->window();
        ASSERT_TRUE(popup->isVisible());
        const QRect shown(popup->mapToGlobal(QPoint(0, 0)), popup->size());
        const QRect box(list->mapToGlobal(QPoint(0, 0)), list->size());
        const int row = list->view()->sizeHintForRow(0);
        // Measured from the top of the closed box, because the rectangle's height includes it.
        const int bottom = box.top() + dropped.height();
        EXPECT_GE(shown.top(), box.bottom() - 2) << "below the box";
        EXPECT_LE(shown.bottom(), bottom + 4);
        QScrollBar* scroll = list->view()->verticalScrollBar();
        if (list->count() > 3) {
            // Whole rows may leave up to one row unused at the bottom; the 4 pixels are for the
            // frame.
            EXPECT_GE(shown.bottom(), bottom - row - 4) << "as tall as the rectangle";
            EXPECT_GT(scroll->maximum(), 0) << "scrolls to the rest";
        } else {
            EXPECT_LE(shown.height(), 3 * row + 8) << "a short list as tall as its items";
            EXPECT_EQ(scroll->maximum(), 0);
        }
        const QByteArray shots = qgetenv("TILVANE_SCREENSHOT_DIR");
        if (!shots.isEmpty())
            popup->grab().save(QString::fromUtf8(shots) + QString("/dropped-list-%1.png").arg(id));
        list->hidePopup();
    }
}

TEST_F(ListControlsTest, TabsMoveTheTextOnToTheTabStop) {
    ListBox* list = controls.ListBoxControl(20);
    // Removes the lines the table put in, so rows 0 to 2 are the three added next.
    list->clear();
    list->AddLine("\tX");
    list->AddLine("WWW\tX");
    list->AddLine("i\tX");
    list->SetTabStops({60});
    EXPECT_EQ(list->TabStopPixels(), std::vector<int>{controls.Units().ToPixelsX(60)});
    QApplication::processEvents();  // the view lays its items out later
    // The viewport is grabbed and not the list box, because visualItemRect gives its rectangles in
    // viewport coordinates.
    const QImage image = list->viewport()->grab().toImage();
    // The corner lies below the three short lines, so it holds plain background to compare every
    // other pixel with.
    const QRgb background = image.pixel(image.width() - 2, image.height() - 2);
    // Where each line's ink ends: after the X, which starts at the tab stop on every line.
    std::vector<int> rightmost;
    int firstInk = image.width();
    for (int row = 0; row < 3; ++row) {
        const QRect r = list->visualItemRect(list->item(row));
        int right = -1;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) == background) continue;
                right = std::max(right, x);
                // Only row 0 has nothing before its tab, so only there is the first ink the left
                // edge of the X. If no ink were found, firstInk would stay at the image width and
                // fail the upper bound below.
                if (row == 0) firstInk = std::min(firstInk, x);
            }
        }
        rightmost.push_back(right);
    }
    // The same X ends each line, so equal right edges mean equal starts, whether nothing, WWW or a
    // narrow i comes before the tab.
    EXPECT_EQ(rightmost[0], rightmost[1]);
    EXPECT_EQ(rightmost[0], rightmost[2]);
    EXPECT_GE(firstInk, list->TabStopPixels()[0]);
    // The glyph may begin a little to the right of its origin, hence a few pixels of room on that
    // side only.
    EXPECT_LE(firstInk, list->TabStopPixels()[0] + 8);
}

}  // namespace
}  // namespace tilvane::ui
