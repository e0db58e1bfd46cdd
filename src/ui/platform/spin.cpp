/*
 * Steps a bounded whole number from two arrow buttons or the buddy's Up and Down keys, all through
 * StepBy. The buddy's text counts as the current value while it is a number in range, so typed
 * input is picked up without a change handler; otherwise the stored position stands in.
 */
#include "ui/platform/spin.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>
#include <utility>

namespace tilvane::ui {

namespace {

QToolButton* MakeArrow(QWidget* parent, Qt::ArrowType arrow) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    // Clicking an arrow leaves the keyboard focus in the buddy.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

}  // namespace

Spin::Spin(QWidget* parent)
    : QWidget(parent), up(MakeArrow(this, Qt::UpArrow)), down(MakeArrow(this, Qt::DownArrow)) {
    connect(up, &QToolButton::clicked, this, [this] { StepBy(1); });
    connect(down, &QToolButton::clicked, this, [this] { StepBy(-1); });
}

void Spin::SetBuddy(QLineEdit* edit) {
    if (buddy) buddy->removeEventFilter(this);
    buddy = edit;
    if (buddy) buddy->installEventFilter(this);
}

void Spin::SetRange(int low, int high) {
    // std::clamp in SetPosition needs minimum <= maximum.
    if (low > high) std::swap(low, high);
    minimum = low;
    maximum = high;
}

void Spin::SetPosition(int n) {
    position = std::clamp(n, minimum, maximum);
    if (buddy) buddy->setText(QString::number(position));
}

int Spin::Position() const {
    if (buddy) {
        bool isNumber = false;
        const int shown = buddy->text().trimmed().toInt(&isNumber);
        // With a range of 0 to 100, "42" is taken, while an empty text, "abc" or "250" falls back
        // to position.
        if (isNumber && shown >= minimum && shown <= maximum) return shown;
    }
    return position;
}

void Spin::StepBy(int delta) {
    // Widened so that stepping past INT_MAX cannot overflow.
    const long long next = static_cast<long long>(Position()) + delta;
    if (next >= minimum && next <= maximum) {
        position = static_cast<int>(next);
    } else if (wrap) {
        position = delta > 0 ? minimum : maximum;
    } else {
        // Tests next, not delta: after the range shrinks to 0 to 10, a step down from 50 gives 49
        // and must land on 10.
        position = next > maximum ? maximum : minimum;
    }
    if (buddy) buddy->setText(QString::number(position));
}

bool Spin::eventFilter(QObject* watched, QEvent* event) {
    // The type comes first: while the buddy is being destroyed it is no QLineEdit any more.
    if (event->type() == QEvent::KeyPress && arrowKeys && isEnabled() && watched == buddy) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            StepBy(key == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Spin::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // An odd height gives the spare pixel to the lower arrow: 21 splits into 10 and 11.
    const int upper = height() / 2;
    up->setGeometry(0, 0, width(), upper);
    down->setGeometry(0, upper, width(), height() - upper);
}

}  // namespace tilvane::ui
