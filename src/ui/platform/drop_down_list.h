#pragma once

#include <QComboBox>

namespace tilvane::ui {

// A drop-down list without typing (kind DropDownList) whose dropped list is as tall as the
// control's table rectangle allows, whatever the style, and scrolls beyond.
class DropDownList : public QComboBox {
    Q_OBJECT
  public:
    explicit DropDownList(QWidget* parent = nullptr);

    // The height in pixels from the top of the closed box to the bottom of the dropped list.
    void SetDroppedHeight(int pixels) { droppedHeight = pixels; }
    int DroppedHeight() const { return droppedHeight; }

    void showPopup() override;

  private:
    int droppedHeight = 0;
};

}  // namespace tilvane::ui
