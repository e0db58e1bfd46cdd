#pragma once

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "core/colour.h"

class QComboBox;
class QLabel;
class QSpinBox;

namespace tilvane {
class MapEditor;
struct SpriteSet;
}  // namespace tilvane

namespace tilvane::ui {

// The "GBA Preview" window: the emulated GBA's screen at 1x to 4x, showing
// what an editor holds as the hardware shows it, from the same numbers as the
// C output. It belongs to the editor window that opens it (so that window's
// modal run does not block it) and stays open beside it, never blocking it:
// a change is shown from a zero timer, one emulated frame for any number of
// changes before it.
class GbaPreviewWindow : public QWidget {
  public:
    // False when the editor was built without libmgba: the window then shows nothing.
    static bool BuiltIn();

    explicit GbaPreviewWindow(QWidget* owner);
    ~GbaPreviewWindow() override;

    // The sprite set as objects, currentIndex() (0-based) the current sprite.
    // The set must outlive the window.
    void ShowSprites(const SpriteSet& set, std::function<int()> currentIndex);
    // The map editor's map as a background, in the palette palette() gives.
    void ShowMap(const MapEditor& editor, std::function<const Palette&()> palette);

    // Shows and raises the window with a fresh frame; the emulator starts at
    // the first opening.
    void Open();
    // Something the window shows has changed.
    void ScheduleUpdate();
    // A new frame now, when the window is open.
    void UpdateNow();

    // The map's scroll in pixels, as the map editor's scroll position moves.
    void SetScroll(int x, int y);
    int ScrollX() const { return scrollX; }
    int ScrollY() const { return scrollY; }

    // 1 to 4, shared by every preview window and kept between openings.
    int Zoom() const;
    void SetZoom(int zoom);

    // The last frame, 240 x 160, and what it leaves out (empty when nothing).
    const QImage& Frame() const { return frame; }
    std::string Notice() const;
    QComboBox* ZoomList() const { return zoomList; }
    QSpinBox* RotationSpin() const { return rotationSpin; }
    QSpinBox* ScaleSpin() const { return scaleSpin; }
    // The screen picture; it takes the arrow keys.
    QWidget* Screen() const { return screen; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    struct Machine;

    // The arrow keys move a map's scroll by a pixel, by a tile with Shift.
    bool ScrollKey(int key, bool shift);
    void HoldScroll();
    void ShowRotateScaleControls(bool on);

    const SpriteSet* set = nullptr;
    std::function<int()> currentIndex;
    const MapEditor* mapEditor = nullptr;
    std::function<const Palette&()> palette;
    int scrollX = 0;
    int scrollY = 0;
    bool updatePending = false;
    std::unique_ptr<Machine> machine;
    QImage frame;
    QWidget* screen = nullptr;
    QComboBox* zoomList = nullptr;
    QLabel* rotationLabel = nullptr;
    QSpinBox* rotationSpin = nullptr;
    QLabel* scaleLabel = nullptr;
    QSpinBox* scaleSpin = nullptr;
    QLabel* noticeLabel = nullptr;
};

}  // namespace tilvane::ui
