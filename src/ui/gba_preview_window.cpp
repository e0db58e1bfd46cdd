/*
 * Shows a sprite set or a map as the emulated GBA draws it, in a window with zoom, rotation and
 * scale controls. ShowSprites() or ShowMap() names the source, and Open() shows the window and
 * draws at once; later changes go through ScheduleUpdate(), which gathers them into one
 * UpdateNow(). That builds a GbaScene from the source, runs it through the emulator, puts the
 * picture into frame and repaints the screen view, which holds a reference to frame. Without the
 * emulator built in, a notice appears instead.
 */
#include "ui/gba_preview_window.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "core/map/map_editor.h"
#include "core/sprite_set.h"
#include "preview/gba_scene.h"

#if TILVANE_GBA_PREVIEW
#include "preview/gba_preview.h"
#endif

namespace tilvane::ui {

namespace {

constexpr int kScreenWidth = 240;
constexpr int kScreenHeight = 160;
constexpr int kMinZoom = 1;
constexpr int kMaxZoom = 4;

// One zoom for all preview windows, returned by reference so that SetZoom() can change it.
int& SharedZoom() {
    static int zoom = 2;
    return zoom;
}

// The emulated screen, scaled by whole pixels.
class GbaScreenView : public QWidget {
  public:
    GbaScreenView(const QImage& frame, std::function<bool(int, bool)> key, QWidget* parent)
        : QWidget(parent), frame(frame), key(std::move(key)) {
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Without smoothing, each GBA pixel is a block of whole screen pixels.
        painter.drawImage(rect(), frame);
    }
    // A key the callback does not take goes to QWidget, which lets it travel on to the window,
    // where Escape closes it.
    void keyPressEvent(QKeyEvent* event) override {
        if (key(event->key(), (event->modifiers() & Qt::ShiftModifier) != 0))
            event->accept();
        else
            QWidget::keyPressEvent(event);
    }

  private:
    const QImage& frame;
    std::function<bool(int, bool)> key;
};

}  // namespace

#if TILVANE_GBA_PREVIEW
// error is filled when the emulator fails to start and stops later tries; notice is the text under
// the screen, rewritten by UpdateNow().
struct GbaPreviewWindow::Machine {
    std::unique_ptr<GbaPreview> gba;
    std::string error;
    std::string notice;
};

bool GbaPreviewWindow::BuiltIn() {
    return true;
}
#else
struct GbaPreviewWindow::Machine {
    std::string notice;
};

bool GbaPreviewWindow::BuiltIn() {
    return false;
}
#endif

GbaPreviewWindow::GbaPreviewWindow(QWidget* owner)
    : QWidget(owner, Qt::Window), machine(std::make_unique<Machine>()) {
    setWindowTitle("GBA Preview");
    frame = QImage(kScreenWidth, kScreenHeight, QImage::Format_RGB32);
    frame.fill(Qt::black);

    auto* controls = new QHBoxLayout;
    controls->addWidget(new QLabel("Zoom", this));
    zoomList = new QComboBox(this);
    for (int z = kMinZoom; z <= kMaxZoom; ++z) zoomList->addItem(QStringLiteral("%1x").arg(z));
    controls->addWidget(zoomList);
    rotationLabel = new QLabel("Rotation", this);
    rotationSpin = new QSpinBox(this);
    rotationSpin->setRange(0, 359);
    rotationSpin->setWrapping(true);
    rotationSpin->setSuffix(QStringLiteral("\u00b0"));
    scaleLabel = new QLabel("Scale", this);
    scaleSpin = new QSpinBox(this);
    scaleSpin->setRange(MapPreviewView::kMinScale, MapPreviewView::kMaxScale);
    scaleSpin->setValue(100);
    scaleSpin->setSingleStep(5);
    scaleSpin->setSuffix(" %");
    for (QWidget* w : {static_cast<QWidget*>(rotationLabel), static_cast<QWidget*>(rotationSpin),
                       static_cast<QWidget*>(scaleLabel), static_cast<QWidget*>(scaleSpin)})
        controls->addWidget(w);
    controls->addStretch();

    screen = new GbaScreenView(
        frame, [this](int key, bool shift) { return ScrollKey(key, shift); }, this);
    noticeLabel = new QLabel(this);
    noticeLabel->setWordWrap(true);
    noticeLabel->hide();

    auto* layout = new QVBoxLayout(this);
    // The window keeps to the size its contents ask for, so it grows and shrinks with the zoom.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(controls);
    layout->addWidget(screen);
    layout->addWidget(noticeLabel);
    ShowRotateScaleControls(false);

    connect(zoomList, &QComboBox::currentIndexChanged, this,
            [this](int index) { SetZoom(index + kMinZoom); });
    connect(rotationSpin, &QSpinBox::valueChanged, this, [this] { ScheduleUpdate(); });
    connect(scaleSpin, &QSpinBox::valueChanged, this, [this] { ScheduleUpdate(); });
    SetZoom(SharedZoom());
}

// Defined here, where Machine is complete, as destroying the unique_ptr needs.
GbaPreviewWindow::~GbaPreviewWindow() = default;

// Keeps a pointer to the set, which must stay alive while it is the source, and asks index for the
// current sprite at each drawing. Clearing mapEditor matters, as UpdateNow() looks at it first.
void GbaPreviewWindow::ShowSprites(const SpriteSet& newSet, std::function<int()> index) {
    set = &newSet;
    currentIndex = std::move(index);
    mapEditor = nullptr;
}

void GbaPreviewWindow::ShowMap(const MapEditor& editor, std::function<const Palette&()> colours) {
    mapEditor = &editor;
    palette = std::move(colours);
    set = nullptr;
}

void GbaPreviewWindow::Open() {
    // Another window's preview may have changed the zoom since.
    SetZoom(SharedZoom());
    // UpdateNow() does nothing for a hidden window, so show() comes before it.
    show();
    raise();
    activateWindow();
    // Gives the arrow keys to the screen; in a spin box, up and down would change its value.
    screen->setFocus();
    UpdateNow();
}

void GbaPreviewWindow::ScheduleUpdate() {
    if (updatePending || !isVisible()) return;
    updatePending = true;
    // A timer of 0 fires once control is back in the event loop, so ten changes made in one go
    // cost one emulated frame. With this as its context, the call is dropped if the window is
    // destroyed first.
    QTimer::singleShot(0, this, [this] {
        updatePending = false;
        UpdateNow();
    });
}

void GbaPreviewWindow::UpdateNow() {
    if (!isVisible()) return;
#if TILVANE_GBA_PREVIEW
    // The emulator starts at the first visible update, and a failed start is not tried again
    // because error is then filled.
    if (!machine->gba && machine->error.empty()) {
        machine->gba = GbaPreview::Start(machine->error);
        if (!machine->gba) machine->error = "The emulator did not start: " + machine->error;
    }
    GbaScene scene;
    if (mapEditor) {
        const MapDocument& document = mapEditor->document;
        ShowRotateScaleControls(document.rotateScale);
        // The map may have changed size since the scroll was set, and SetScroll() does not limit
        // it.
        HoldScroll();
        const MapCLayout layout{document.rotateScale, document.sizeIndex, document.mapWidth,
                                document.mapHeight, mapEditor->tiles.is16Colour};
        MapPreviewView view;
        view.scrollX = scrollX;
        view.scrollY = scrollY;
        view.rotation = rotationSpin->value();
        view.scale = scaleSpin->value();
        scene = MapScene(mapEditor->engine, layout, mapEditor->tiles.tileSprites, palette(), view);
    } else if (set) {
        ShowRotateScaleControls(false);
        scene = SpriteSetScene(*set, currentIndex ? currentIndex() : 0);
    }
    machine->notice = machine->error.empty() ? scene.notice : machine->error;
    if (machine->gba) {
        machine->gba->Show(scene);
        const auto picture = machine->gba->Picture();
        // The emulator's pixels are red, green, blue bytes and one unused.
        const QImage shown(reinterpret_cast<const uchar*>(picture.data()), kScreenWidth,
                           kScreenHeight, kScreenWidth * 4, QImage::Format_RGBX8888);
        // shown only wraps the emulator's buffer, which the next frame overwrites; the conversion
        // gives frame pixels of its own.
        frame = shown.convertToFormat(QImage::Format_RGB32);
    }
#else
    machine->notice = "This Tilvane was built without libmgba: there is no GBA preview.";
#endif
    noticeLabel->setText(QString::fromStdString(machine->notice));
    noticeLabel->setVisible(!machine->notice.empty());
    screen->update();
}

void GbaPreviewWindow::SetScroll(int x, int y) {
    scrollX = x;
    scrollY = y;
    ScheduleUpdate();
}

int GbaPreviewWindow::Zoom() const {
    return SharedZoom();
}

void GbaPreviewWindow::SetZoom(int zoom) {
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    SharedZoom() = zoom;
    // Setting the index fires the signal that calls SetZoom() again; that second call finds the
    // index already right, so the chain ends there.
    if (zoomList->currentIndex() != zoom - kMinZoom) zoomList->setCurrentIndex(zoom - kMinZoom);
    screen->setFixedSize(kScreenWidth * zoom, kScreenHeight * zoom);
    screen->update();
}

std::string GbaPreviewWindow::Notice() const {
    return machine->notice;
}

void GbaPreviewWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (ScrollKey(event->key(), (event->modifiers() & Qt::ShiftModifier) != 0)) return;
    QWidget::keyPressEvent(event);
}

// Returns whether the key was used: without a map, or for a key other than the arrows, the caller
// may pass it on. Shift moves by a whole 8-pixel tile.
bool GbaPreviewWindow::ScrollKey(int key, bool shift) {
    if (!mapEditor) return false;
    const int step = shift ? 8 : 1;
    switch (key) {
        case Qt::Key_Left:
            scrollX -= step;
            break;
        case Qt::Key_Right:
            scrollX += step;
            break;
        case Qt::Key_Up:
            scrollY -= step;
            break;
        case Qt::Key_Down:
            scrollY += step;
            break;
        default:
            return false;
    }
    HoldScroll();
    ScheduleUpdate();
    return true;
}

// For a text map 32 tiles wide, 256 pixels, scrolling left from 0 gives -1, which becomes (-1 +
// 256) % 256 = 255; the width is added because C++ gives a negative number a remainder that is
// negative or 0. A rotate/scale map 128 pixels wide stops at -128 and 128.
void GbaPreviewWindow::HoldScroll() {
    if (!mapEditor) return;
    const int width = mapEditor->document.mapWidth * 8;
    const int height = mapEditor->document.mapHeight * 8;
    // A size of 0 would make the remainders below divide by zero.
    if (width <= 0 || height <= 0) return;
    if (mapEditor->document.rotateScale) {
        // Beyond its edge a rotate/scale map shows the backdrop; one map's
        // width of it is enough to see that.
        scrollX = std::clamp(scrollX, -width, width);
        scrollY = std::clamp(scrollY, -height, height);
    } else {
        // A text map repeats, as the hardware wraps it.
        scrollX = (scrollX % width + width) % width;
        scrollY = (scrollY % height + height) % height;
    }
}

void GbaPreviewWindow::ShowRotateScaleControls(bool on) {
    rotationLabel->setVisible(on);
    rotationSpin->setVisible(on);
    scaleLabel->setVisible(on);
    scaleSpin->setVisible(on);
}

}  // namespace tilvane::ui
