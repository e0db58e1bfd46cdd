/*
 * Moves values between dialog controls and the fields bound to them. Each Bind call records a
 * control, its kind and a pointer to the field; Read and Write then walk these records in order
 * and switch on the kind to pick the right cast. Number texts are checked on the way in, and a
 * failed check ends the Read through Fail. A depth counter is raised during both passes so that
 * change handlers can tell the exchange's own updates from the user's.
 */
#include "ui/platform/data_exchange.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>

#include "core/message.h"
#include "ui/platform/platform_services.h"
#include "ui/platform/prompts.h"

namespace tilvane::ui {

// Marks an exchange as running for its lifetime; exchanges may nest.
class DataExchange::RunningScope {
  public:
    // A counter rather than a flag: when a nested exchange ends, the outer one still counts as
    // running.
    explicit RunningScope(int& depth) : depth(depth) { ++depth; }
    ~RunningScope() { --depth; }
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;

  private:
    int& depth;
};

DataExchange::DataExchange(QWidget* owner) : owner(owner) {}

void DataExchange::BindNumber(QLineEdit* edit, int& field) {
    // The field pointer fills the binding's number member, which list indexes share; the other
    // kinds set flag or text by name.
    bindings.push_back({Kind::Number, edit, &field});
}

void DataExchange::BindNumber(QLineEdit* edit, int& field, int minimum, int maximum) {
    Binding binding{Kind::Number, edit, &field};
    binding.ranged = true;
    binding.minimum = minimum;
    binding.maximum = maximum;
    bindings.push_back(binding);
}

void DataExchange::BindCheck(QAbstractButton* box, bool& field) {
    Binding binding{Kind::Check, box};
    binding.flag = &field;
    bindings.push_back(binding);
}

void DataExchange::BindListIndex(QComboBox* list, int& field) {
    bindings.push_back({Kind::ListIndex, list, &field});
}

void DataExchange::BindText(QLineEdit* edit, std::string& field, int maxChars) {
    if (maxChars > 0) edit->setMaxLength(maxChars);
    Binding binding{Kind::Text, edit};
    binding.text = &field;
    bindings.push_back(binding);
}

void DataExchange::BindText(QPlainTextEdit* edit, std::string& field) {
    Binding binding{Kind::MultiLineText, edit};
    binding.text = &field;
    bindings.push_back(binding);
}

// Only the first number binding of the control is changed. A binding made without a range gains
// one here, and the value now in the edit is not checked until the next Read.
bool DataExchange::SetRange(QWidget* control, int minimum, int maximum) {
    for (Binding& binding : bindings) {
        if (binding.control == control && binding.kind == Kind::Number) {
            binding.ranged = true;
            binding.minimum = minimum;
            binding.maximum = maximum;
            return true;
        }
    }
    return false;
}

// The pattern settles the form and toInt the size: " +7 " gives 7, "12a" and an empty text fail
// the pattern, and "99999999999" passes it but does not fit an int, so it gives none as well.
std::optional<int> DataExchange::ParseWholeNumber(const QString& text) {
    static const QRegularExpression wholeNumber(QStringLiteral("^\\s*[+-]?[0-9]+\\s*$"));
    if (!wholeNumber.match(text).hasMatch()) return std::nullopt;
    bool fits = false;
    const int value = text.trimmed().toInt(&fits);
    if (!fits) return std::nullopt;
    return value;
}

bool DataExchange::Read() {
    // The scope object lowers the depth on the early return below too.
    RunningScope running(depth);
    for (const Binding& binding : bindings) {
        // Fields bound before the failing control have already taken their new values; nothing is
        // rolled back.
        if (!ReadOne(binding)) return false;
    }
    return true;
}

void DataExchange::Write() {
    RunningScope running(depth);
    for (const Binding& binding : bindings) WriteOne(binding);
}

bool DataExchange::ReadOne(const Binding& binding) {
    switch (binding.kind) {
        case Kind::Number: {
            const std::optional<int> value =
                ParseWholeNumber(static_cast<QLineEdit*>(binding.control)->text());
            if (!value) {
                Fail(binding.control, QStringLiteral("Please enter an integer."));
                return false;
            }
            // Both ends are allowed: with a range of 1 to 8, 1 and 8 pass while 0 and 9 fail. The
            // field is assigned only after this test.
            if (binding.ranged && (*value < binding.minimum || *value > binding.maximum)) {
                Fail(binding.control, QStringLiteral("Please enter an integer between %1 and %2.")
                                          .arg(binding.minimum)
                                          .arg(binding.maximum));
                return false;
            }
            *binding.number = *value;
            return true;
        }
        case Kind::Check:
            *binding.flag = static_cast<QAbstractButton*>(binding.control)->isChecked();
            return true;
        case Kind::ListIndex:
            *binding.number = static_cast<QComboBox*>(binding.control)->currentIndex();
            return true;
        case Kind::Text:
            *binding.text = static_cast<QLineEdit*>(binding.control)->text().toStdString();
            return true;
        case Kind::MultiLineText:
            *binding.text =
                static_cast<QPlainTextEdit*>(binding.control)->toPlainText().toStdString();
            return true;
    }
    return true;
}

void DataExchange::WriteOne(const Binding& binding) {
    switch (binding.kind) {
        case Kind::Number:
            // Setting a control's value can emit its change signal at once, while Running() is
            // still true.
            static_cast<QLineEdit*>(binding.control)->setText(QString::number(*binding.number));
            break;
        case Kind::Check:
            static_cast<QAbstractButton*>(binding.control)->setChecked(*binding.flag);
            break;
        case Kind::ListIndex:
            static_cast<QComboBox*>(binding.control)->setCurrentIndex(*binding.number);
            break;
        case Kind::Text:
            static_cast<QLineEdit*>(binding.control)
                ->setText(QString::fromStdString(*binding.text));
            break;
        case Kind::MultiLineText: {
            QString text = QString::fromStdString(*binding.text);
            // Turns each "\r\n" into a single break. Reading the edit back yields "\n", so a field
            // that held "\r\n" does not get it back after a Write and a Read.
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            static_cast<QPlainTextEdit*>(binding.control)->setPlainText(text);
            break;
        }
    }
}

void DataExchange::Fail(QWidget* control, const QString& text) {
    // The message takes its title from the owner's window or, without an owner, from the window
    // that holds the control.
    const QWidget* window = owner ? owner->window() : control->window();
    CurrentPrompts().ShowMessage(
        owner,
        Message{text.toStdString(), window->windowTitle().toStdString(), MessageIcon::Warning});
    // Runs after the message call, still inside Read, so handlers set off by the focus change see
    // Running() as true. Selecting the text lets the next typed key replace the wrong entry.
    control->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->selectAll();
}

}  // namespace tilvane::ui
