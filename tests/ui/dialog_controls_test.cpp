/*
 * Checks how a table of controls becomes real widgets on a dialog. DialogUnits turns the table's
 * units into pixels from the size of the font, Build creates and places the widgets, and lookups
 * then find them by id and kind. BuiltDialogTest builds the same small table afresh for each of
 * its tests, so one that types, clicks or replaces a frame does not affect the next.
 */
#include "ui/platform/dialog_controls.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "ui/platform/spin.h"
#include "ui/platform/static_control.h"

namespace tilvane::ui {
namespace {

TEST(DialogUnitsTest, ConvertsByQuarterBaseWidthAndEighthBaseHeight) {
    // With a base of 6 by 13, x is multiplied by 6/4 and y by 13/8, then rounded to the nearest
    // pixel. In the rectangle below, 265 across gives 397.5 and so 398, and 6 down gives 9.75 and
    // so 10.
    const DialogUnits units{6, 13};
    EXPECT_EQ(units.ToPixelsX(4), 6);
    EXPECT_EQ(units.ToPixelsX(30), 45);
    EXPECT_EQ(units.ToPixelsX(11), 17);  // 16.5 rounds up
    EXPECT_EQ(units.ToPixelsY(8), 13);
    EXPECT_EQ(units.ToPixelsY(14), 23);  // 22.75
    EXPECT_EQ(units.ToPixelsY(15), 24);  // 24.375
    EXPECT_EQ(units.ToPixels({265, 6, 30, 14}), QRect(398, 10, 45, 23));
}

TEST(DialogUnitsTest, BaseUnitsComeFromTheFontsLetters) {
    const QFont font = DialogFont();
    EXPECT_EQ(font.pointSize(), 8);
    const QFontMetrics metrics(font);
    // The base width is the average advance of the 52 letters; one pixel either way is allowed for
    // rounding.
    int total = 0;
    for (const char* c = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"; *c; ++c) {
        total += metrics.horizontalAdvance(QLatin1Char(*c));
    }
    const DialogUnits units = DialogUnits::FromFont(font);
    EXPECT_NEAR(units.baseWidth, total / 52.0, 1.0);
    EXPECT_EQ(units.baseHeight, metrics.height());
}

// kNoId marks controls that are not looked up, so it may repeat. The 10 at the end of the spin's
// row names edit 10 as its buddy, and the group box comes first so that it lies beneath the rest.
ControlTable SmallTable() {
    using K = ControlKind;
    return ControlTable{
        "Small",
        200,
        100,
        {
            {kNoId, K::GroupBox, "Group", {2, 2, 196, 60}},
            {10, K::Edit, "", {10, 10, 30, 14}, kDigitsOnly},
            {11, K::Spin, "", {40, 10, 11, 14}, kWrap | kArrowKeys, {}, 10},
            {kNoId, K::Label, "Name", {60, 10, 30, 14}},
            {12, K::CheckBox, "Flag", {100, 10, 60, 10}},
            {13, K::DropDownList, "", {10, 30, 60, 80}, kNoStyle, {"a", "b", "c"}},
            {14, K::Frame, "", {100, 30, 40, 20}, kSendsClicks},
            {15, K::Edit, "", {10, 70, 60, 14}, kReadOnly | kDisabled},
            {kIdCancel, K::Button, "Cancel", {90, 80, 50, 14}},
            {kIdOk, K::DefaultButton, "OK", {145, 80, 50, 14}},
        },
    };
}

class BuiltDialogTest : public ::testing::Test {
  protected:
    void SetUp() override { controls.Build(&dialog, SmallTable()); }
    QRect Expected(ControlRect rect) const { return controls.Units().ToPixels(rect); }

    QDialog dialog;
    DialogControls controls;
};

TEST_F(BuiltDialogTest, PlacesEveryControlByItsDialogUnits) {
    EXPECT_EQ(controls.Units().baseWidth, DialogUnits::FromFont(DialogFont()).baseWidth);
    EXPECT_EQ(dialog.size(),
              QSize(controls.Units().ToPixelsX(200), controls.Units().ToPixelsY(100)));
    // Equal limits mean that the user cannot resize the dialog.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_EQ(dialog.windowTitle(), "Small");
    EXPECT_EQ(controls.Edit(10)->geometry(), Expected({10, 10, 30, 14}));
    EXPECT_EQ(controls.SpinControl(11)->geometry(), Expected({40, 10, 11, 14}));
    EXPECT_EQ(controls.CheckBox(12)->geometry(), Expected({100, 10, 60, 10}));
    EXPECT_EQ(controls.Button(kIdOk)->geometry(), Expected({145, 80, 50, 14}));

    // A drop-down list keeps its own closed height; the table's height is the dropped list's.
    QComboBox* list = controls.List(13);
    // Only the corner is compared, so the zero width and height do not matter.
    EXPECT_EQ(list->geometry().topLeft(), Expected({10, 30, 0, 0}).topLeft());
    EXPECT_EQ(list->width(), controls.Units().ToPixelsX(60));
    EXPECT_EQ(list->height(), list->sizeHint().height());
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(list->itemText(2), "c");
    EXPECT_EQ(list->currentIndex(), -1);
}

TEST_F(BuiltDialogTest, FindsControlsByIdAndKind) {
    EXPECT_EQ(controls.Find(kNoId), nullptr);
    EXPECT_EQ(controls.Find(99), nullptr);
    EXPECT_NE(controls.Edit(10), nullptr);
    EXPECT_EQ(controls.Button(10), nullptr);  // an edit, not a button
    EXPECT_EQ(controls.SpinControl(11)->Buddy(), controls.Edit(10));
    EXPECT_TRUE(controls.Button(kIdOk)->isDefault());
    EXPECT_FALSE(controls.Button(kIdCancel)->isDefault());
    EXPECT_TRUE(controls.Static(14)->SendsClicks());
    EXPECT_TRUE(controls.Edit(15)->isReadOnly());
    EXPECT_FALSE(controls.Edit(15)->isEnabled());
    EXPECT_TRUE(controls.Edit(10)->isEnabled());
    const auto groups = dialog.findChildren<QGroupBox*>();
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(dialog.children().indexOf(groups[0]), 0);  // lowest, under the controls on it
}

TEST_F(BuiltDialogTest, TabOrderFollowsTheTable) {
    const std::vector<QWidget*> expected = {controls.Edit(10),          controls.CheckBox(12),
                                            controls.List(13),          controls.Edit(15),
                                            controls.Button(kIdCancel), controls.Button(kIdOk)};
    // The focus chain is a ring that also holds widgets Tab does not stop at, such as labels, so
    // those are passed over. The inner loop ends at the starting control at the latest, so a
    // broken order fails and does not hang. Edit 15 is disabled but keeps its place.
    for (std::size_t i = 0; i + 1 < expected.size(); ++i) {
        QWidget* next = expected[i]->nextInFocusChain();
        while (next != expected[i] && !(next->focusPolicy() & Qt::TabFocus)) {
            next = next->nextInFocusChain();
        }
        EXPECT_EQ(next, expected[i + 1]) << "after control " << i;
    }
}

TEST_F(BuiltDialogTest, DigitsOnlyEditRefusesOtherCharacters) {
    dialog.show();
    // The letter and the minus sign are dropped, and the digits around them still arrive.
    QTest::keyClicks(controls.Edit(10), "1a2-3");
    EXPECT_EQ(controls.Edit(10)->text(), "123");
}

TEST_F(BuiltDialogTest, ViewTakesTheFramesPlaceAndId) {
    // Made without a parent: PlaceView must give it to the dialog, which then deletes it.
    auto* view = new QWidget;
    view->setFocusPolicy(Qt::NoFocus);
    ASSERT_TRUE(controls.PlaceView(14, view));
    EXPECT_EQ(controls.Find(14), view);
    EXPECT_EQ(view->parentWidget(), &dialog);
    EXPECT_EQ(view->geometry(), Expected({100, 30, 40, 20}));
    // The id now leads to the view, so looking it up as a static control finds nothing.
    EXPECT_EQ(controls.Static(14), nullptr);
    // The widgets in these two calls are refused, so they get the dialog as parent here to be
    // deleted with it.
    EXPECT_FALSE(controls.PlaceView(14, new QWidget(&dialog)));  // already placed
    EXPECT_FALSE(controls.PlaceView(12, new QWidget(&dialog)));  // not a frame
}

TEST_F(BuiltDialogTest, ClickingStaticSendsClicked) {
    int clicks = 0;
    QObject::connect(controls.Static(14), &StaticControl::clicked, [&] { ++clicks; });
    dialog.show();
    QTest::mouseClick(controls.Static(14), Qt::LeftButton);
    // Only the left button counts, so two clicks give one signal.
    QTest::mouseClick(controls.Static(14), Qt::RightButton);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace tilvane::ui
