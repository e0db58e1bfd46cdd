#include "ui/platform/key_filter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <utility>

namespace tilvane::ui {

KeyFilter::KeyFilter(QWidget* window, Handler handler)
    : window(window), handler(std::move(handler)) {
    // Filtering the application sees keys of controls made later too.
    qApp->installEventFilter(this);
}

KeyFilter::~KeyFilter() {
    if (qApp) qApp->removeEventFilter(this);
}

bool KeyFilter::eventFilter(QObject* watched, QEvent* event) {
    const bool press = event->type() == QEvent::KeyPress;
    if (!press && event->type() != QEvent::KeyRelease) return false;
    const Handler& chosen = press ? handler : releaseHandler;
    if (!window || !chosen) return false;
    auto* target = qobject_cast<QWidget*>(watched);
    if (target == nullptr || (target != window && !window->isAncestorOf(target))) return false;
    // A key the focus widget ignores travels on to its parents; only its first receiver, the
    // focus widget (or the window itself when nothing has focus), counts.
    QWidget* first = window->focusWidget() ? window->focusWidget() : window.data();
    if (target != first) return false;
    return chosen(*static_cast<QKeyEvent*>(event));
}

int TypedCharacter(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if ((modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier) &&
        event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z) {
        return event.key() - Qt::Key_A + 1;
    }
    const QString text = event.text();
    return text.isEmpty() ? 0 : text.at(0).unicode();
}

}  // namespace tilvane::ui
