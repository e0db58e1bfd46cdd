/*
 * Builds a dialog from a control table, connects handlers to its controls by id and runs it
 * modally. The constructor makes the controls first, since handlers and text access look them up
 * afterwards. Run calls OnOpen and then hands the dialog to the platform services. The OK button,
 * the Cancel button, Escape and the close box lead through OnOk or OnCancel to EndDialog, which
 * sets the result that Run translates.
 */
#include "ui/platform/modal_dialog.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <utility>

#include "ui/platform/platform_services.h"
#include "ui/platform/static_control.h"

namespace tilvane::ui {

ModalDialog::ModalDialog(const ControlTable& table, QWidget* parent)
    : QDialog(parent), exchange(this) {
    controls.Build(this, table);
    OnClicked(kIdOk, [this] { OnOk(); });
    // The button calls OnCancel directly rather than reject, so it still ends the dialog while the
    // close keys are ignored. The call is virtual and made at click time, so a derived class's
    // override runs.
    OnClicked(kIdCancel, [this] { OnCancel(); });
}

DialogResult ModalDialog::Run() {
    setResult(QDialog::Rejected);
    OnOpen();
    return RunDialogModally(*this) == QDialog::Accepted ? DialogResult::Ok : DialogResult::Cancel;
}

void ModalDialog::OnClicked(int id, std::function<void()> handler) {
    QWidget* control = controls.Find(id);
    // Check boxes are abstract buttons too and take this branch. An id that isn't found gives a
    // null control, both casts fail and nothing is connected.
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        connect(button, &QAbstractButton::clicked, this,
                [handler = std::move(handler)] { handler(); });
    } else if (auto* label = qobject_cast<StaticControl*>(control)) {
        connect(label, &StaticControl::clicked, this, std::move(handler));
    }
}

void ModalDialog::OnChanged(int id, std::function<void()> handler) {
    // Whether an exchange is running is tested when the signal arrives, not when the handler is
    // connected.
    auto guarded = [this, handler = std::move(handler)] {
        if (!exchange.Running()) handler();
    };
    QWidget* control = controls.Find(id);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        connect(edit, &QLineEdit::textChanged, this, guarded);
    } else if (auto* list = qobject_cast<QComboBox*>(control)) {
        connect(list, &QComboBox::currentIndexChanged, this, guarded);
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(control)) {
        connect(text, &QPlainTextEdit::textChanged, this, guarded);
    }
}

void ModalDialog::EnableControl(int id, bool on) {
    if (QWidget* control = controls.Find(id)) control->setEnabled(on);
}

std::string ModalDialog::ControlText(int id) const {
    // A null control fails all the casts below, which leaves the text empty.
    QWidget* control = controls.Find(id);
    QString text;
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        text = edit->text();
    } else if (auto* multi = qobject_cast<QPlainTextEdit*>(control)) {
        text = multi->toPlainText();
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        text = button->text();
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        text = label->text();
    } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
        text = group->title();
    }
    return text.toStdString();
}

void ModalDialog::SetControlText(int id, const std::string& text) {
    QWidget* control = controls.Find(id);
    const QString value = QString::fromStdString(text);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(value);
    } else if (auto* multi = qobject_cast<QPlainTextEdit*>(control)) {
        multi->setPlainText(value);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->setText(value);
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(value);
    } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
        group->setTitle(value);
    }
}

void ModalDialog::OnOk() {
    // When Read returns false the dialog stays open and its result is untouched.
    if (exchange.Read()) EndDialog(DialogResult::Ok);
}

void ModalDialog::OnCancel() {
    EndDialog(DialogResult::Cancel);
}

void ModalDialog::EndDialog(DialogResult result) {
    // Calls done rather than reject, because reject is overridden here to run OnCancel, which
    // would come back to this method without end.
    QDialog::done(result == DialogResult::Ok ? QDialog::Accepted : QDialog::Rejected);
}

void ModalDialog::reject() {
    // Escape and the close box arrive here.
    if (!closeKeysIgnored) OnCancel();
}

void ModalDialog::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (closeKeysIgnored &&
        (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)) {
        // Accepting the event keeps it from travelling on to a parent widget, and returning early
        // keeps QDialog from pressing the default button or rejecting.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace tilvane::ui
