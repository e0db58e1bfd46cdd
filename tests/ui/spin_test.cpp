/*
 * Checks how Spin steps a number shown in a QLineEdit, its buddy. The fixture sets up a range of 1
 * to 3 with wrapping and arrow keys on, and a test changes only what it is about. Steps come from
 * direct calls, from clicks on the arrow buttons and from keys pressed in the buddy; results are
 * read from the buddy's text, from Position() and from the recorded text changes.
 */
#include "ui/platform/spin.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace tilvane::ui {
namespace {

class SpinTest : public ::testing::Test {
  protected:
    void SetUp() override {
        buddy = new QLineEdit(&window);
        spin = new Spin(&window);
        spin->setGeometry(50, 0, 16, 24);
        spin->SetBuddy(buddy);
        spin->SetWrap(true);
        spin->SetArrowKeys(true);
        spin->SetRange(1, 3);
        // Connected after the set-up calls, so changes holds only what the test itself causes.
        QObject::connect(buddy, &QLineEdit::textChanged,
                         [this](const QString& text) { changes.push_back(text.toStdString()); });
        window.show();
    }

    // Parent of the buddy and the spin, so it deletes both.
    QWidget window;
    QLineEdit* buddy = nullptr;
    Spin* spin = nullptr;
    std::vector<std::string> changes;
};

TEST_F(SpinTest, WrapsAroundAtBothEnds) {
    spin->SetPosition(3);
    spin->StepBy(1);
    EXPECT_EQ(buddy->text(), "1");
    spin->StepBy(-1);
    EXPECT_EQ(buddy->text(), "3");
    spin->StepBy(-1);
    EXPECT_EQ(buddy->text(), "2");
    // One text change for each call: no step passes through a number in between.
    EXPECT_EQ(changes, (std::vector<std::string>{"3", "1", "3", "2"}));
}

TEST_F(SpinTest, WithoutWrapStopsAtTheEnds) {
    spin->SetWrap(false);
    spin->SetPosition(3);
    spin->StepBy(1);
    EXPECT_EQ(spin->Position(), 3);
    spin->SetPosition(1);
    spin->StepBy(-1);
    EXPECT_EQ(spin->Position(), 1);
}

TEST_F(SpinTest, ArrowButtonsStep) {
    spin->SetPosition(2);
    const auto buttons = spin->findChildren<QToolButton*>();
    ASSERT_EQ(buttons.size(), 2);
    // Told apart by arrow type, so the order in which findChildren returns them does not matter.
    QToolButton* up = buttons[0]->arrowType() == Qt::UpArrow ? buttons[0] : buttons[1];
    QToolButton* down = up == buttons[0] ? buttons[1] : buttons[0];
    EXPECT_LT(up->y(), down->y());
    QTest::mouseClick(up, Qt::LeftButton);
    EXPECT_EQ(buddy->text(), "3");
    QTest::mouseClick(down, Qt::LeftButton);
    QTest::mouseClick(down, Qt::LeftButton);
    EXPECT_EQ(buddy->text(), "1");
}

TEST_F(SpinTest, ArrowKeysInTheBuddyStepIt) {
    spin->SetPosition(1);
    buddy->setFocus();
    // Down at the minimum of 1 wraps to 3, and Up then wraps back to 1.
    QTest::keyClick(buddy, Qt::Key_Down);
    EXPECT_EQ(buddy->text(), "3");
    QTest::keyClick(buddy, Qt::Key_Up);
    EXPECT_EQ(buddy->text(), "1");

    spin->SetArrowKeys(false);
    QTest::keyClick(buddy, Qt::Key_Up);
    EXPECT_EQ(buddy->text(), "1");
    // Arrow keys go back on first, so that only the disabled state can stop the next key.
    spin->SetArrowKeys(true);
    spin->setEnabled(false);
    QTest::keyClick(buddy, Qt::Key_Up);
    EXPECT_EQ(buddy->text(), "1");
}

TEST_F(SpinTest, StepsFromWhatTheBuddyShows) {
    spin->SetRange(0, 255);
    spin->SetPosition(5);
    // Changes the text without SetPosition, so a step from the stored 5 would give 6 instead of
    // 201.
    buddy->setText("200");
    spin->StepBy(1);
    EXPECT_EQ(buddy->text(), "201");
    buddy->setText("junk");  // not a number: the last position counts
    spin->StepBy(1);
    EXPECT_EQ(buddy->text(), "202");
}

TEST_F(SpinTest, RangeChangeTakesEffectOnTheNextStep) {
    spin->SetRange(0, 255);
    spin->SetPosition(200);
    spin->SetRange(0, 15);
    EXPECT_EQ(buddy->text(), "200");  // a new range leaves the shown number alone
    // 201 is past the new maximum of 15 and wraps to 0. The step down further on ends at 15, the
    // nearest number in range.
    spin->StepBy(1);
    EXPECT_EQ(buddy->text(), "0");
    spin->SetRange(0, 255);
    spin->SetPosition(200);
    spin->SetRange(0, 15);
    spin->StepBy(-1);
    EXPECT_EQ(buddy->text(), "15");

    spin->SetRange(7, 2);  // upside down
    EXPECT_EQ(spin->Minimum(), 2);
    EXPECT_EQ(spin->Maximum(), 7);
}

// Wrapping is on here, yet 9 becomes 3 and -4 becomes 1: only steps wrap, while a position that is
// set is clamped.
TEST_F(SpinTest, SetPositionClampsAndWritesTheBuddy) {
    spin->SetPosition(9);
    EXPECT_EQ(buddy->text(), "3");
    spin->SetPosition(-4);
    EXPECT_EQ(buddy->text(), "1");
    EXPECT_EQ(changes, (std::vector<std::string>{"3", "1"}));
}

}  // namespace
}  // namespace tilvane::ui
