#pragma once

#include <optional>
#include <string>
#include <vector>

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QString;
class QWidget;

namespace tilvane::ui {

// Copies fields into controls (Write) and back (Read) over bindings kept in the order they
// were made. The fields must outlive the exchange.
class DataExchange {
  public:
    // owner: the window that owns the message boxes of failed checks.
    explicit DataExchange(QWidget* owner);

    // A whole number, optionally between minimum and maximum inclusive.
    void BindNumber(QLineEdit* edit, int& field);
    void BindNumber(QLineEdit* edit, int& field, int minimum, int maximum);
    void BindCheck(QAbstractButton* box, bool& field);
    // The selected entry's index, -1 for none.
    void BindListIndex(QComboBox* list, int& field);
    // maxChars > 0 makes the edit accept no more characters; a longer field is cut to it when
    // shown.
    void BindText(QLineEdit* edit, std::string& field, int maxChars = 0);
    // Line ends are shown as typed breaks; "\r\n" and "\n" both end a line.
    void BindText(QPlainTextEdit* edit, std::string& field);

    // Changes the range a number binding checks on the next Read; false if control has no
    // number binding.
    bool SetRange(QWidget* control, int minimum, int maximum);

    // Controls into fields, in binding order. Stops at the first control that fails its
    // check: shows why in a warning message box, focuses that control and returns false;
    // that field and all after it keep their values.
    bool Read();
    // Fields into controls.
    void Write();
    // True while Read or Write runs: change notifications then come from the exchange itself
    // and must not set off commands.
    bool Running() const { return depth > 0; }

    // The whole number a control's text holds (spaces around it and a sign allowed), or none.
    static std::optional<int> ParseWholeNumber(const QString& text);

  private:
    enum class Kind { Number, Check, ListIndex, Text, MultiLineText };
    struct Binding {
        Kind kind;
        QWidget* control;
        int* number = nullptr;
        bool* flag = nullptr;
        std::string* text = nullptr;
        bool ranged = false;
        int minimum = 0;
        int maximum = 0;
    };
    class RunningScope;

    bool ReadOne(const Binding& binding);
    void WriteOne(const Binding& binding);
    void Fail(QWidget* control, const QString& text);

    QWidget* owner;
    std::vector<Binding> bindings;
    int depth = 0;
};

}  // namespace tilvane::ui
