#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QWidget>

class QToolButton;

namespace tilvane::ui {

// Up and down arrows that step a whole number shown in a buddy edit beside them. The position
// is always written into the buddy as a plain number, so every step and SetPosition changes
// the buddy's text and raises its change notification.
class Spin : public QWidget {
    Q_OBJECT
  public:
    explicit Spin(QWidget* parent = nullptr);

    // The edit that shows the position; with arrow keys on, Up and Down typed in it step.
    void SetBuddy(QLineEdit* edit);
    QLineEdit* Buddy() const { return buddy; }
    // Past one end the position jumps to the other end; without wrap it stops at the end.
    void SetWrap(bool on) { wrap = on; }
    void SetArrowKeys(bool on) { arrowKeys = on; }

    // Takes effect from the next step; the position and the buddy's text stay as they are.
    // A range given upside down is turned round.
    void SetRange(int minimum, int maximum);
    int Minimum() const { return minimum; }
    int Maximum() const { return maximum; }

    // Clamps n into the range, keeps it and writes it into the buddy.
    void SetPosition(int n);
    // The buddy's number when it holds a whole number within the range; else the position
    // last set or stepped to.
    int Position() const;
    // One step up (+1) or down (-1) from Position(), then written into the buddy. A step that
    // leaves the range goes, with wrap, up to the minimum or down to the maximum, and
    // without wrap to the nearer end.
    void StepBy(int delta);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QToolButton* up;
    QToolButton* down;
    QPointer<QLineEdit> buddy;
    int minimum = 0;
    int maximum = 100;
    int position = 0;
    bool wrap = false;
    bool arrowKeys = false;
};

}  // namespace tilvane::ui
