#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <utility>

class QKeyEvent;
class QWidget;

namespace tilvane::ui {

// Sees every key press meant for a window or one of its controls before they handle it, once
// per key press. The handler returns true to swallow the key, false to let it through.
// Keys typed into other windows, owned dialogs included, are not seen.
class KeyFilter : public QObject {
    Q_OBJECT
  public:
    using Handler = std::function<bool(QKeyEvent& event)>;

    KeyFilter(QWidget* window, Handler handler);
    ~KeyFilter() override;
    KeyFilter(const KeyFilter&) = delete;
    KeyFilter& operator=(const KeyFilter&) = delete;

    // Key releases meant for the window or one of its controls go to this handler, which
    // returns true to swallow them; without one they all pass.
    void SetReleaseHandler(Handler handler) { releaseHandler = std::move(handler); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QPointer<QWidget> window;
    Handler handler;
    Handler releaseHandler;
};

// The character code a key press types, with Ctrl and a letter giving 1 to 26 (Ctrl+Z is 26)
// whatever text the platform attached; 0 when it types nothing.
int TypedCharacter(const QKeyEvent& event);

}  // namespace tilvane::ui
