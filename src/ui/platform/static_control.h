#pragma once

#include <QLabel>

namespace tilvane::ui {

// A label or frame of a control table. With sends-clicks it reports a left click (press and
// release inside it) through clicked().
class StaticControl : public QLabel {
    Q_OBJECT
  public:
    explicit StaticControl(QWidget* parent = nullptr);

    void SetSendsClicks(bool on) { sendsClicks = on; }
    bool SendsClicks() const { return sendsClicks; }

  signals:
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    bool sendsClicks = false;
    bool pressed = false;
};

}  // namespace tilvane::ui
