/*
 * Runs modal dialogs without a person at them: a test queues a script, then calls Run, which plays
 * the script against the open dialog and returns the result. A script that ends with the dialog
 * still open makes Run return Cancel, so stillOpen tells that apart from a real cancel.
 * NumberDialog ties one edit field to a number from 0 to 9, which lets the tests see when OK
 * stores a value and when it refuses.
 */
#include "ui/platform/modal_dialog.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "support/headless_platform.h"
#include "ui/platform/spin.h"

namespace tilvane::ui {
namespace {

using testing::HeadlessPlatform;

ControlTable OkCancelTable() {
    using K = ControlKind;
    // Cancel is listed before OK, so Enter has to find its button by the DefaultButton kind and
    // not by taking the first.
    return ControlTable{
        "Modal",
        150,
        60,
        {
            {20, K::Edit, "", {5, 5, 40, 14}},
            {kIdCancel, K::Button, "Cancel", {40, 40, 50, 14}},
            {kIdOk, K::DefaultButton, "OK", {95, 40, 50, 14}},
        },
    };
}

class NumberDialog : public ModalDialog {
  public:
    int value = 4;
    int opened = 0;
    NumberDialog() : ModalDialog(OkCancelTable()) {
        // The base constructor has built the controls by now, so the field can be looked up. Write
        // copies value into it, and an accepted OK copies the typed number back.
        Exchange().BindNumber(Controls().Edit(20), value, 0, 9);
    }

  protected:
    void OnOpen() override {
        ++opened;
        Exchange().Write();
    }
};

class ModalDialogTest : public ::testing::Test {
  protected:
    // Queues one run that does action and reports whether the dialog was still open after it.
    void Script(std::function<void(NumberDialog&)> action) {
        // action is copied into the queued lambda because that runs later, inside Run, when Script
        // has returned. Visibility is read there too, before Run ends.
        platform.dialogs.actions.push_back([this, action](QDialog&) {
            action(dialog);
            stillOpen = dialog.isVisible();
        });
    }

    HeadlessPlatform platform;
    NumberDialog dialog;
    bool stillOpen = false;
};

TEST_F(ModalDialogTest, EnterPressesTheDefaultButton) {
    Script([](NumberDialog& d) {
        EXPECT_EQ(d.opened, 1);
        EXPECT_EQ(d.Controls().Edit(20)->text(), "4");
        d.Controls().Edit(20)->setFocus();
        // With the old text selected, typing 7 replaces the 4; otherwise the field would hold two
        // digits, over the limit of 9.
        d.Controls().Edit(20)->selectAll();
        QTest::keyClicks(d.Controls().Edit(20), "7");
        QTest::keyClick(d.Controls().Edit(20), Qt::Key_Return);
    });
    EXPECT_EQ(dialog.Run(), DialogResult::Ok);
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(dialog.value, 7);
}

TEST_F(ModalDialogTest, OkStaysOpenWhileAValueFailsItsCheck) {
    Script([](NumberDialog& d) {
        d.Controls().Edit(20)->setText("12");
        d.Controls().Button(kIdOk)->click();
    });
    // 12 is over 9, so OK shows one message, keeps value at 4 and does not close.
    EXPECT_EQ(dialog.Run(), DialogResult::Cancel);
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(platform.prompts.Messages().size(), 1u);
    EXPECT_EQ(platform.prompts.Messages()[0].text, "Please enter an integer between 0 and 9.");
    EXPECT_EQ(dialog.value, 4);
}

TEST_F(ModalDialogTest, EscapeCancelAndTheCloseBoxCancel) {
    Script([](NumberDialog& d) { QTest::keyClick(d.Controls().Edit(20), Qt::Key_Escape); });
    EXPECT_EQ(dialog.Run(), DialogResult::Cancel);
    EXPECT_FALSE(stillOpen);
    Script([](NumberDialog& d) { d.Controls().Button(kIdCancel)->click(); });
    EXPECT_EQ(dialog.Run(), DialogResult::Cancel);
    EXPECT_FALSE(stillOpen);
    Script([](NumberDialog& d) { EXPECT_TRUE(d.close()); });
    EXPECT_EQ(dialog.Run(), DialogResult::Cancel);
    EXPECT_FALSE(stillOpen);
    // One object was run three times, and OnOpen came once for each run.
    EXPECT_EQ(dialog.opened, 3);
}

TEST_F(ModalDialogTest, IgnoredCloseKeysLeaveTheDialogOpen) {
    dialog.SetCloseKeysIgnored(true);
    Script([](NumberDialog& d) {
        QTest::keyClick(d.Controls().Edit(20), Qt::Key_Return);
        QTest::keyClick(d.Controls().Edit(20), Qt::Key_Enter);
        QTest::keyClick(d.Controls().Edit(20), Qt::Key_Escape);
        EXPECT_FALSE(d.close());
    });
    EXPECT_EQ(dialog.Run(), DialogResult::Cancel);
    EXPECT_TRUE(stillOpen);
    // The buttons still work.
    Script([](NumberDialog& d) { d.Controls().Button(kIdOk)->click(); });
    EXPECT_EQ(dialog.Run(), DialogResult::Ok);
    EXPECT_FALSE(stillOpen);
}

TEST_F(ModalDialogTest, ControlTextsAndEnabling) {
    dialog.SetControlText(kIdOk, "Go");
    EXPECT_EQ(dialog.ControlText(kIdOk), "Go");
    dialog.SetControlText(20, "text");
    EXPECT_EQ(dialog.ControlText(20), "text");
    EXPECT_EQ(dialog.ControlText(99), "");
    dialog.EnableControl(kIdCancel, false);
    EXPECT_FALSE(dialog.Controls().Button(kIdCancel)->isEnabled());
}

TEST(ModalDialogSpinTest, SpinMovedByCodeSetsOffTheChangeHandlerOutsideAnExchange) {
    using K = ControlKind;
    ModalDialog dialog(ControlTable{"Spin",
                                    100,
                                    40,
                                    {{30, K::Edit, "", {5, 5, 30, 14}, kDigitsOnly | kReadOnly},
                                     {31, K::Spin, "", {35, 5, 11, 15}, kWrap, {}, 30}}});
    int object = 1;
    std::vector<std::string> handled;
    dialog.Exchange().BindNumber(dialog.Controls().Edit(30), object);
    dialog.OnChanged(30, [&] { handled.push_back(dialog.ControlText(30)); });
    Spin* spin = dialog.Controls().SpinControl(31);
    spin->SetRange(1, 3);

    // Write puts 1 in the field as part of an exchange, so the handler stays silent.
    // SetPosition(3) then gives "3", and one step up from the top of the range 1 to 3 wraps round
    // to "1".
    dialog.Exchange().Write();
    EXPECT_TRUE(handled.empty());
    spin->SetPosition(3);
    spin->StepBy(1);
    EXPECT_EQ(handled, (std::vector<std::string>{"3", "1"}));
}

}  // namespace
}  // namespace tilvane::ui
