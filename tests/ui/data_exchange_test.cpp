/*
 * Checks the exchange between a dialog's controls and the fields bound to them. ExchangeDialog
 * binds its controls to plain members; Write carries the members to the controls, and Read carries
 * them back in binding order until a check fails. A failed check gives one warning, moves the
 * focus to the control at fault and makes Read return false. The tests change the controls, then
 * look at the members, the scripted prompts and the count of change commands.
 */
#include "ui/platform/data_exchange.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "support/headless_platform.h"
#include "ui/platform/modal_dialog.h"

namespace tilvane::ui {
namespace {

using testing::HeadlessPlatform;

enum : int { kFirst = 10, kSecond, kList, kFlag, kName, kNotes };

ControlTable ExchangeTable() {
    using K = ControlKind;
    return ControlTable{
        "Exchange",
        200,
        120,
        {
            {kFirst, K::Edit, "", {5, 5, 30, 14}},
            {kSecond, K::Edit, "", {5, 25, 30, 14}},
            {kList, K::DropDownList, "", {5, 45, 60, 60}, kNoStyle, {"zero", "one", "two"}},
            {kFlag, K::CheckBox, "Flag", {80, 5, 60, 10}},
            {kName, K::Edit, "", {80, 25, 60, 14}},
            {kNotes, K::MultiLineEdit, "", {80, 45, 100, 40}},
        },
    };
}

// A dialog whose controls are bound as a window's would be, counting the change commands.
class ExchangeDialog : public ModalDialog {
  public:
    int first = 1;
    int second = 2;
    int listIndex = 1;
    bool flag = true;
    std::string name = "ship";
    std::string notes = "line one\r\nline two";
    int changeCommands = 0;

    ExchangeDialog() : ModalDialog(ExchangeTable()) {
        // Bindings refer to the members themselves, so tests can read results straight from them.
        // Only the first number has a range, 0 to 255; the second takes whatever fits an int.
        Exchange().BindNumber(Controls().Edit(kFirst), first, 0, 255);
        Exchange().BindNumber(Controls().Edit(kSecond), second);
        Exchange().BindListIndex(Controls().List(kList), listIndex);
        Exchange().BindCheck(Controls().CheckBox(kFlag), flag);
        Exchange().BindText(Controls().Edit(kName), name, 8);
        Exchange().BindText(Controls().MultiLineEdit(kNotes), notes);
        for (int id : {kFirst, kSecond, kList, kName}) {
            OnChanged(id, [this] { ++changeCommands; });
        }
    }
};

class DataExchangeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dialog.show();
        dialog.activateWindow();
    }
    QLineEdit* Edit(int id) { return dialog.Controls().Edit(id); }

    // Declared before the dialog so that it is made first and destroyed last.
    HeadlessPlatform platform;
    ExchangeDialog dialog;
};

// Filling the controls changes them just as a user would, yet no command may run, or a handler
// would act on a half-filled dialog.
TEST_F(DataExchangeTest, WriteShowsEveryFieldWithoutSettingOffChangeCommands) {
    dialog.Exchange().Write();
    EXPECT_EQ(dialog.changeCommands, 0);
    EXPECT_EQ(Edit(kFirst)->text(), "1");
    EXPECT_EQ(Edit(kSecond)->text(), "2");
    EXPECT_EQ(dialog.Controls().List(kList)->currentIndex(), 1);
    EXPECT_TRUE(dialog.Controls().CheckBox(kFlag)->isChecked());
    EXPECT_EQ(Edit(kName)->text(), "ship");
    // The CR LF in the notes makes one line break, so there are two blocks and not three. Read
    // gives it back as a plain LF.
    EXPECT_EQ(dialog.Controls().MultiLineEdit(kNotes)->document()->blockCount(), 2);

    // Outside an exchange the same changes do run the commands.
    Edit(kFirst)->setText("7");
    dialog.Controls().List(kList)->setCurrentIndex(2);
    EXPECT_EQ(dialog.changeCommands, 2);
}

TEST_F(DataExchangeTest, ReadCopiesEveryControlIntoItsField) {
    dialog.Exchange().Write();
    Edit(kFirst)->setText(" 200 ");
    Edit(kSecond)->setText("-40");
    dialog.Controls().List(kList)->setCurrentIndex(0);
    dialog.Controls().CheckBox(kFlag)->setChecked(false);
    Edit(kName)->setText("a much longer name");  // the edit keeps 8 characters
    ASSERT_TRUE(dialog.Exchange().Read());
    EXPECT_EQ(dialog.first, 200);
    EXPECT_EQ(dialog.second, -40);
    EXPECT_EQ(dialog.listIndex, 0);
    EXPECT_FALSE(dialog.flag);
    EXPECT_EQ(dialog.name, "a much l");
    EXPECT_EQ(dialog.notes, "line one\nline two");
    EXPECT_TRUE(platform.prompts.asked.empty());
}

struct FailureCase {
    const char* label;
    const char* first;
    const char* second;
    int failing;
    const char* message;
};

// googletest finds this by argument-dependent lookup and prints the label in place of the raw
// bytes of the struct.
void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.label;
}

class DataExchangeFailureTest : public DataExchangeTest,
                                public ::testing::WithParamInterface<FailureCase> {};

TEST_P(DataExchangeFailureTest, StopsAtTheFirstFailedCheck) {
    const FailureCase& c = GetParam();
    dialog.Exchange().Write();
    Edit(kFirst)->setText(c.first);
    Edit(kSecond)->setText(c.second);
    dialog.Controls().CheckBox(kFlag)->setChecked(false);
    Edit(kName)->setText("hull");
    // The focus starts on another edit, so the check below proves that Read moved it.
    Edit(kName)->setFocus();
    // Counted after the texts are set, since those changes ran commands too.
    const int before = dialog.changeCommands;

    EXPECT_FALSE(dialog.Exchange().Read());

    ASSERT_EQ(platform.prompts.asked.size(), 1u);
    const auto& asked = platform.prompts.asked[0];
    EXPECT_EQ(asked.kind, testing::ScriptedPrompts::Kind::Message);
    EXPECT_EQ(asked.message.text, c.message);
    EXPECT_EQ(asked.message.icon, MessageIcon::Warning);
    EXPECT_EQ(asked.message.title, "Exchange");
    EXPECT_EQ(asked.owner, &dialog);
    EXPECT_EQ(dialog.focusWidget(), Edit(c.failing));
    // The whole text is selected so that typing replaces it; in the empty case both sides are
    // empty.
    EXPECT_EQ(Edit(c.failing)->selectedText(), Edit(c.failing)->text());
    // The failed field and those after it are untouched.
    if (c.failing == kFirst) {
        // When the second number fails, the first has already been copied, so this holds only for
        // a failure of the first.
        EXPECT_EQ(dialog.first, 1);
    }
    EXPECT_EQ(dialog.second, 2);
    EXPECT_TRUE(dialog.flag);
    EXPECT_EQ(dialog.name, "ship");
    EXPECT_EQ(dialog.changeCommands, before);
}

// A number outside the range gets the message with its limits; text that is no int at all gets the
// plain one. 99999999999 is larger than an int can hold, so it counts as no integer.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataExchangeFailureTest,
    ::testing::Values(FailureCase{"FirstTooHigh", "300", "5", kFirst,
                                  "Please enter an integer between 0 and 255."},
                      FailureCase{"FirstBelowRange", "-1", "5", kFirst,
                                  "Please enter an integer between 0 and 255."},
                      FailureCase{"FirstEmpty", "", "5", kFirst, "Please enter an integer."},
                      FailureCase{"FirstTrailingLetter", "12x", "5", kFirst,
                                  "Please enter an integer."},
                      FailureCase{"SecondLetters", "9", "abc", kSecond, "Please enter an integer."},
                      FailureCase{"SecondTooBigForInt", "9", "99999999999", kSecond,
                                  "Please enter an integer."}));

// A failed Read is not undone: 9 stays in first although the second edit stops the exchange.
TEST_F(DataExchangeTest, FieldsBeforeTheFailureAreRead) {
    Edit(kFirst)->setText("9");
    Edit(kSecond)->setText("x");
    EXPECT_FALSE(dialog.Exchange().Read());
    EXPECT_EQ(dialog.first, 9);
    EXPECT_EQ(dialog.second, 2);
}

TEST_F(DataExchangeTest, RangeCanChangeAtRunTime) {
    Edit(kFirst)->setText("200");
    Edit(kSecond)->setText("0");
    // 200 fits 0 to 255 but not 0 to 15, so the new range makes Read fail at the first edit.
    ASSERT_TRUE(dialog.Exchange().SetRange(Edit(kFirst), 0, 15));
    EXPECT_FALSE(dialog.Exchange().Read());
    ASSERT_EQ(platform.prompts.Messages().size(), 1u);
    EXPECT_EQ(platform.prompts.Messages()[0].text, "Please enter an integer between 0 and 15.");

    // The unranged number gains a range, and a control with no number binding has none.
    ASSERT_TRUE(dialog.Exchange().SetRange(Edit(kSecond), 1, 3));
    EXPECT_FALSE(dialog.Exchange().SetRange(Edit(kName), 0, 1));
    // Widened again so that 200 passes and Read gets as far as the second edit, whose 0 is now
    // below 1.
    ASSERT_TRUE(dialog.Exchange().SetRange(Edit(kFirst), 0, 255));
    EXPECT_FALSE(dialog.Exchange().Read());
    EXPECT_EQ(platform.prompts.Messages().back().text, "Please enter an integer between 1 and 3.");
    EXPECT_EQ(dialog.first, 200);
}

TEST_F(DataExchangeTest, ChangeHandlersCanTellAnExchangeIsRunning) {
    std::vector<bool> seen;
    QObject::connect(Edit(kFirst), &QLineEdit::textChanged,
                     [&] { seen.push_back(dialog.Exchange().Running()); });
    // The edit goes from empty to "1", which signals once with the exchange running; the later
    // setText signals after it is over.
    dialog.Exchange().Write();
    Edit(kFirst)->setText("3");
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_FALSE(dialog.Exchange().Running());
}

// Spaces at the ends and a plus sign are accepted, but not hexadecimal, fractions or inner spaces.
// 2147483647 is the largest int, so one more gives no value instead of wrapping round.
TEST(ParseWholeNumberTest, AcceptsOnlyAWholeNumber) {
    EXPECT_EQ(DataExchange::ParseWholeNumber("42"), 42);
    EXPECT_EQ(DataExchange::ParseWholeNumber("  -7 "), -7);
    EXPECT_EQ(DataExchange::ParseWholeNumber("+3"), 3);
    EXPECT_EQ(DataExchange::ParseWholeNumber("2147483647"), 2147483647);
    for (const char* bad : {"", " ", "4 2", "0x10", "1.5", "2147483648", "-", "ten"}) {
        EXPECT_EQ(DataExchange::ParseWholeNumber(bad), std::nullopt) << bad;
    }
}

}  // namespace
}  // namespace tilvane::ui
