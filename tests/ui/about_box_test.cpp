/*
 * Checks the licence text on its own, then the About box as a user reaches it, by a click on the
 * main window's button. The dialog is examined by a queued action that runs while the click is
 * still being handled, so the results can be checked right after it.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "support/headless_platform.h"
#include "ui/about_box.h"
#include "ui/main_window.h"
#include "ui/main_window_table.h"

namespace tilvane {
namespace {

TEST(AboutBox, LicenceTextIsTheWholeGplVersionTwoInCrLfLines) {
    const std::string& text = ui::LicenceText();
    // With a start position of 0, rfind can match only at the very beginning, so this is a
    // starts-with test.
    EXPECT_EQ(text.rfind("                    GNU GENERAL PUBLIC LICENSE\r\n", 0), 0u);
    EXPECT_NE(text.find("Version 2, June 1991\r\n"), std::string::npos);
    EXPECT_NE(text.find("END OF TERMS AND CONDITIONS"), std::string::npos);
    EXPECT_GT(text.size(), 18000u);
    for (size_t i = text.find('\n'); i != std::string::npos; i = text.find('\n', i + 1))
        ASSERT_EQ(text[i - 1], '\r') << "at " << i;
}

TEST(AboutBox, OpensFromTheMainWindowWithTheLicenceInAFixedFontAtTheTop) {
    testing::HeadlessPlatform platform;
    ui::MainWindow window;
    window.show();
    bool checked = false;
    // Queued before the click, because a dialog that finds no action fails the test.
    platform.dialogs.actions.push_back([&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "About Tilvane V0.2p1");
        auto* edit = dialog.findChild<QPlainTextEdit*>();
        // A failed ASSERT here leaves only the lambda. The checked flag then stays false and fails
        // the test outside.
        ASSERT_NE(edit, nullptr);
        EXPECT_TRUE(edit->isReadOnly());
        EXPECT_TRUE(QFontInfo(edit->font()).fixedPitch());
        EXPECT_EQ(edit->font().pointSize(), 9);
        // The edit returns its lines with a bare \n, unlike the \r\n of LicenceText.
        EXPECT_TRUE(edit->toPlainText().startsWith("                    GNU GENERAL PUBLIC LICENSE\n"));
        EXPECT_EQ(edit->verticalScrollBar()->value(), 0);
        EXPECT_EQ(edit->cursorForPosition(QPoint(4, 4)).blockNumber(), 0) << "the first line shows";
        QTest::keyClick(&dialog, Qt::Key_Return);  // OK
        checked = true;
    });
    QTest::mouseClick(window.Controls().Button(ui::kAboutButton), Qt::LeftButton);
    EXPECT_TRUE(checked);
    EXPECT_EQ(platform.dialogs.runs, 1);
    EXPECT_TRUE(window.isVisible());
}

}  // namespace
}  // namespace tilvane
