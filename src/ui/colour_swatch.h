#pragma once

#include <QWidget>

#include "core/colour.h"

namespace tilvane::ui {

// A rectangle filled with one palette colour; black until told otherwise.
class ColourSwatch : public QWidget {
    Q_OBJECT
  public:
    explicit ColourSwatch(QWidget* parent = nullptr);

    // Takes the 5-bit components of a palette entry, keeps their screen colour and repaints
    // at once.
    void SetColour(int red, int green, int blue);
    ScreenColour Colour() const { return colour; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    ScreenColour colour;
};

}  // namespace tilvane::ui
