/*
 * Checks popup menus at three levels: FillMenu turning content into Qt actions, QtMenuPresenter
 * running a real QMenu steered by key presses, and ShowPopupMenu handing its arguments to
 * whichever presenter is current. The id of the picked command travels back as the return value,
 * and 0 stands for no choice.
 */
#include "ui/platform/popup_menu.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "support/headless_platform.h"

namespace tilvane::ui {
namespace {

// The third argument greys a command and the fourth ticks it; a default MenuItem is a separator.
MenuContent SampleMenu() {
    return {MenuCommand(101, "Copy"), MenuCommand(102, "Paste", true),
            MenuCommand(103, "Transparent", false, true), MenuItem{},
            MenuSubmenu("Gravity",
                        {MenuCommand(201, "Top left", false, true), MenuCommand(202, "Centre")})};
}

TEST(PopupMenuTest, ContentBecomesActionsCarryingTheirIds) {
    QMenu menu;
    FillMenu(menu, SampleMenu());
    const QList<QAction*> actions = menu.actions();
    ASSERT_EQ(actions.size(), 5);
    EXPECT_EQ(actions[0]->text(), "Copy");
    EXPECT_EQ(CommandOf(actions[0]), 101);
    EXPECT_TRUE(actions[0]->isEnabled());
    EXPECT_FALSE(actions[0]->isCheckable());
    EXPECT_FALSE(actions[1]->isEnabled());
    EXPECT_EQ(CommandOf(actions[1]), 102);
    EXPECT_TRUE(actions[2]->isChecked());
    EXPECT_TRUE(actions[3]->isSeparator());
    ASSERT_NE(actions[4]->menu(), nullptr);
    EXPECT_EQ(actions[4]->text(), "Gravity");
    // An entry that opens a submenu has the id 0, the same as a null action, so 0 means no
    // command.
    EXPECT_EQ(CommandOf(actions[4]), 0);
    const QList<QAction*> sub = actions[4]->menu()->actions();
    ASSERT_EQ(sub.size(), 2);
    EXPECT_TRUE(sub[0]->isChecked());
    EXPECT_EQ(CommandOf(sub[1]), 202);
    EXPECT_EQ(CommandOf(nullptr), 0);
}

// Picks an item of the real popup menu with the keyboard once it is open.
void PickWithKeys(std::vector<Qt::Key> keys) {
    // Show blocks until the menu closes, so the keys are queued first; the zero timer fires in the
    // menu's own event loop, when the popup is up.
    QTimer::singleShot(0, [keys] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (Qt::Key key : keys) {
            // Looked up afresh for each key, as a key can open or close a popup.
            QWidget* target = QApplication::activePopupWidget();
            QTest::keyClick(target, key);
        }
    });
}

TEST(PopupMenuTest, RealMenuReturnsTheChosenId) {
    QWidget owner;
    owner.show();
    QtMenuPresenter presenter;
    // Down to "Transparent", skipping the greyed "Paste".
    PickWithKeys({Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});
    EXPECT_EQ(presenter.Show(&owner, SampleMenu(), QPoint(10, 10)), 103);
    PickWithKeys({Qt::Key_Escape});
    EXPECT_EQ(presenter.Show(&owner, SampleMenu(), QPoint(10, 10)), 0);
}

TEST(PopupMenuTest, ShowPopupMenuGoesThroughTheCurrentPresenter) {
    testing::HeadlessPlatform platform;
    // The headless presenter answers with this queued id and records the call in shown.
    platform.menus.choices.push_back(202);
    QWidget owner;
    EXPECT_EQ(ShowPopupMenu(&owner, SampleMenu(), QPoint(3, 4)), 202);
    ASSERT_EQ(platform.menus.shown.size(), 1u);
    EXPECT_EQ(platform.menus.shown[0].content, SampleMenu());
    EXPECT_EQ(platform.menus.shown[0].position, QPoint(3, 4));
    EXPECT_EQ(platform.menus.shown[0].owner, &owner);
}

}  // namespace
}  // namespace tilvane::ui
