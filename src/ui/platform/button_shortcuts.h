#pragma once

#include <QKeySequence>
#include <QPointer>
#include <vector>

class QAbstractButton;
class QShortcut;
class QWidget;

namespace tilvane::ui {

// Keys that press buttons of a window, the keyboard habits of desktop programs. A key does
// exactly what a click on its button does, and nothing while the button is disabled; the
// button's tooltip names its key. Keys act while the window is the active one, so not while a
// dialog it opened is up. A key taken by a shortcut never reaches a KeyFilter or a control.
class ButtonShortcuts {
public:
    explicit ButtonShortcuts(QWidget* window);
    ~ButtonShortcuts();
    ButtonShortcuts(const ButtonShortcuts&) = delete;
    ButtonShortcuts& operator=(const ButtonShortcuts&) = delete;

    // key presses button from now on (a null button is skipped).
    void Add(QAbstractButton* button, const QKeySequence& key);
    // While off, every key of this set does nothing and reaches the focused control as a key
    // press instead: for a tool that takes typed keys for its own use.
    void SetEnabled(bool on);
    bool Enabled() const { return enabled; }

private:
    QWidget* window;
    std::vector<QPointer<QShortcut>> shortcuts;
    bool enabled = true;
};

// The buttons of a document window that have the usual keys; null for one it lacks.
struct DocumentButtons {
    QAbstractButton* help = nullptr;  // F1
    QAbstractButton* save = nullptr;  // Ctrl+S
    QAbstractButton* load = nullptr;  // Ctrl+O
    QAbstractButton* exit = nullptr;  // Ctrl+Q
};

void AddDocumentShortcuts(ButtonShortcuts& shortcuts, const DocumentButtons& buttons);

}  // namespace tilvane::ui
