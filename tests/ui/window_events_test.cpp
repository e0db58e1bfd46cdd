/*
 * Exercises posted callbacks, key filtering, character decoding and the wait cursor against live
 * Qt objects. The key tests share a fixture window with two line edits, send synthetic keys
 * through QTest, and compare what the filter's handler saw with the text that reached the edit.
 * Posted callbacks run when a test calls processEvents, so each test decides when delivery
 * happens. A QApplication must exist before the widget and cursor tests run.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "ui/platform/key_filter.h"
#include "ui/platform/posted_message.h"
#include "ui/platform/wait_cursor.h"

namespace tilvane::ui {
namespace {

// Runs a handler inside an event, as a window's handler would run.
class EventTarget : public QObject {
  public:
    // Must be set before a User event arrives, because calling an empty std::function throws.
    std::function<void()> onEvent;
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) {
            onEvent();
            return true;
        }
        // Other event types still need QObject's own handling, such as queued calls and timers.
        return QObject::event(e);
    }
};

TEST(PostedMessageTest, ArrivesAfterTheCurrentEvent) {
    std::vector<std::string> order;
    EventTarget target;
    target.onEvent = [&] {
        PostMessage(&target, [&] { order.push_back("posted"); });
        order.push_back("event ends");
    };
    QEvent event(QEvent::User);
    // sendEvent is synchronous, so the handler has returned by the next line, while the posted
    // callback waits for processEvents.
    QCoreApplication::sendEvent(&target, &event);
    EXPECT_EQ(order, (std::vector<std::string>{"event ends"}));
    QCoreApplication::processEvents();
    EXPECT_EQ(order, (std::vector<std::string>{"event ends", "posted"}));
}

TEST(PostedMessageTest, IsDroppedWhenTheReceiverGoes) {
    bool ran = false;
    auto* target = new QObject;
    PostMessage(target, [&] { ran = true; });
    // Deleting before processEvents leaves the message pending with no receiver, which is the case
    // under test.
    delete target;
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
}

class KeyFilterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The layout belongs to the window and addWidget reparents both edits to it, so the window
        // deletes them and the raw pointers own nothing.
        auto* layout = new QVBoxLayout(&window);
        edit = new QLineEdit;
        other = new QLineEdit;
        layout->addWidget(edit);
        layout->addWidget(other);
        window.show();
        window.activateWindow();
        edit->setFocus();
    }

    QWidget window;
    QLineEdit* edit = nullptr;
    QLineEdit* other = nullptr;
};

TEST_F(KeyFilterTest, SeesCtrlZTypedIntoAChildOnceAndLetsTheChildHaveIt) {
    std::vector<int> typed;
    KeyFilter filter(&window, [&](QKeyEvent& event) {
        if (const int c = TypedCharacter(event)) typed.push_back(c);  // not Ctrl alone
        return false;
    });
    QTest::keyClicks(edit, "ab");
    ASSERT_EQ(edit->text(), "ab");
    // Z is the 26th letter, hence the 26 expected after 'a' and 'b'. Returning false lets the edit
    // also act on the key.
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(typed, (std::vector<int>{'a', 'b', 26}));
    EXPECT_EQ(edit->text(), "");  // the edit undid its typing
}

TEST_F(KeyFilterTest, KeyIgnoredByTheChildIsSeenOnlyOnce) {
    int seen = 0;
    KeyFilter filter(&window, [&](QKeyEvent& event) {
        if (event.key() == Qt::Key_F5) ++seen;
        return false;
    });
    QTest::keyClick(edit, Qt::Key_F5);  // the edit ignores it and it travels to the window
    // Counting both the delivery to the edit and the one to its parent would give 2.
    EXPECT_EQ(seen, 1);
}

TEST_F(KeyFilterTest, SwallowedKeysDoNotReachTheControl) {
    // Returning true consumes the key, so of "axb" only 'a' and 'b' arrive.
    KeyFilter filter(&window, [](QKeyEvent& event) { return event.key() == Qt::Key_X; });
    QTest::keyClicks(edit, "axb");
    EXPECT_EQ(edit->text(), "ab");
}

TEST_F(KeyFilterTest, ReleasesGoToTheirOwnHandlerOnly) {
    std::vector<QEvent::Type> pressed;
    KeyFilter filter(&window, [&](QKeyEvent& event) {
        pressed.push_back(event.type());
        return false;
    });
    QTest::keyRelease(edit, Qt::Key_A);
    EXPECT_TRUE(pressed.empty()) << "no release handler: releases pass unseen";
    int released = 0;
    filter.SetReleaseHandler([&](QKeyEvent& event) {
        EXPECT_EQ(event.type(), QEvent::KeyRelease);
        ++released;
        return true;
    });
    // A click is a press followed by a release, so each handler should run once.
    QTest::keyClick(edit, Qt::Key_A);
    EXPECT_EQ(released, 1);
    EXPECT_EQ(pressed, (std::vector<QEvent::Type>{QEvent::KeyPress}));
}

TEST_F(KeyFilterTest, KeysOfOtherWindowsAreNotSeen) {
    int seen = 0;
    KeyFilter filter(&window, [&](QKeyEvent&) {
        ++seen;
        return false;
    });
    // Without a parent this edit is a top-level window of its own, outside the filtered one.
    QLineEdit elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    elsewhere.setFocus();
    QTest::keyClicks(&elsewhere, "abc");
    EXPECT_EQ(elsewhere.text(), "abc");
    EXPECT_EQ(seen, 0);
}

TEST(TypedCharacterTest, GivesControlCodesForCtrlLetters) {
    // Ctrl+Z must give 26 whether the event's text is the plain letter or the control character;
    // Ctrl+A gives 1 with no text at all.
    EXPECT_EQ(TypedCharacter(QKeyEvent(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier, "z")), 26);
    EXPECT_EQ(TypedCharacter(
                  QKeyEvent(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier, QString(QChar(26)))),
              26);
    EXPECT_EQ(TypedCharacter(QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier)), 1);
    EXPECT_EQ(TypedCharacter(QKeyEvent(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, "z")), 'z');
    // Zero means no character, which lets callers test the result as a condition.
    EXPECT_EQ(TypedCharacter(QKeyEvent(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier)), 0);
}

TEST(WaitCursorTest, ShowsTheWaitCursorWhileItLives) {
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    {
        WaitCursor outer;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        // The optional ends the inner cursor early: Qt stacks override cursors, so removing the
        // inner one must leave the outer one showing.
        std::optional<WaitCursor> inner;
        inner.emplace();
        inner.reset();
        EXPECT_NE(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace tilvane::ui
