/*
 * Binds keys to buttons through one window-wide QShortcut per binding, whose activation clicks the
 * button. The set remembers its on/off state and applies it to present and later shortcuts alike.
 */
#include "ui/platform/button_shortcuts.h"

#include <QAbstractButton>
#include <QShortcut>
#include <QWidget>

namespace tilvane::ui {

ButtonShortcuts::ButtonShortcuts(QWidget* window) : window(window) {}

ButtonShortcuts::~ButtonShortcuts() {
    // The window may already have deleted its child shortcuts; their guarded pointers are then
    // null, and deleting null does nothing.
    for (const QPointer<QShortcut>& shortcut : shortcuts) delete shortcut.data();
}

void ButtonShortcuts::Add(QAbstractButton* button, const QKeySequence& key) {
    if (button == nullptr) return;
    auto* shortcut = new QShortcut(key, window);
    shortcut->setContext(Qt::WindowShortcut);
    shortcut->setAutoRepeat(false);
    shortcut->setEnabled(enabled);
    // Passing the button as context ends the connection when the button is destroyed, so the
    // captured pointer is not used after that.
    QObject::connect(shortcut, &QShortcut::activated, button, [button] {
        if (button->isEnabled()) button->click();
    });
    button->setToolTip(QStringLiteral("%1 (%2)").arg(button->text(),
                                                     key.toString(QKeySequence::NativeText)));
    shortcuts.emplace_back(shortcut);
}

void ButtonShortcuts::SetEnabled(bool on) {
    enabled = on;
    for (const QPointer<QShortcut>& shortcut : shortcuts)
        if (shortcut) shortcut->setEnabled(on);
}

// Buttons left null are skipped by Add, so a window fills in just those it has.
void AddDocumentShortcuts(ButtonShortcuts& shortcuts, const DocumentButtons& buttons) {
    shortcuts.Add(buttons.help, QKeySequence(Qt::Key_F1));
    shortcuts.Add(buttons.save, QKeySequence(Qt::CTRL | Qt::Key_S));
    shortcuts.Add(buttons.load, QKeySequence(Qt::CTRL | Qt::Key_O));
    shortcuts.Add(buttons.exit, QKeySequence(Qt::CTRL | Qt::Key_Q));
}

}  // namespace tilvane::ui
