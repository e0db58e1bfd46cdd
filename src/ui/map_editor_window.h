#pragma once

#include <QImage>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/map/map_editor.h"
#include "ui/generate_c_dialog.h"
#include "ui/platform/button_shortcuts.h"
#include "ui/platform/key_filter.h"
#include "ui/platform/modal_dialog.h"
#include "ui/platform/wait_cursor.h"

namespace tilvane::ui {

class GbaPreviewWindow;
class MapCanvas;
class MapPositionView;
class PixelPreview;

// The map editor window: the map canvas, the position view, the tile preview and the
// controls of the map's settings, tools and files. Every control event goes to a MapEditor
// command; the editor reaches the controls back through this window's MapEditorView side.
// One object serves every opening of a run, so the map and its settings carry over.
class MapEditorWindow : public ModalDialog, public MapEditorView {
    Q_OBJECT
  public:
    static constexpr int kDialogId = 136;

    explicit MapEditorWindow(QWidget* parent = nullptr);
    ~MapEditorWindow() override;

    // The tile set of the next run, given in this order.
    void SetTileImages(const std::vector<TileSet::TileImage>& images);
    void SetTileColourMode(bool is16Colour);
    void SetTileSprites(const std::vector<Sprite>& sprites);
    // The palette the tiles' colour numbers index, for the GBA preview.
    void SetTilePalette(const Palette& colours) { tilePalette = colours; }
    // What F1 does in this window: the main window's help, at the map editor's page.
    void SetHelpShower(std::function<void()> shower) { helpShower = std::move(shower); }

    MapEditor& Editor() { return editor; }
    MapCanvas& Canvas() { return *canvas; }
    MapPositionView& PositionView() { return *positionView; }
    PixelPreview& TilePreview() { return *preview; }
    GbaPreviewWindow& GbaPreview() { return *gbaPreview; }
    GenerateCDialog& GenerateC() { return generateCDialog; }
    const ButtonShortcuts& Shortcuts() const { return shortcuts; }
    // The tile images as the canvas, the preview and the key mappings dialog draw them.
    const std::vector<QImage>& TileImages() const { return tileImages; }

    // MapEditorView.
    bool ReadControls() override;
    void WriteControls() override;
    void TakePositionReports() override;
    void SetZoomRange(int minimum, int maximum) override;
    void SetTileRange(int minimum, int maximum) override;
    void EnableRotateScale(bool on) override;
    void EnableTileFlips(bool on) override;
    void FillSizeList(const std::vector<std::string>& labels) override;
    void SetPreviewSize(int width, int height) override;
    void ShowPreviewTile(int tile) override;
    void ClearPreview() override;
    void ShowCanvasTiles() override;
    void SetCanvasZoom(int level) override;
    int CanvasVisibleCount() const override;
    void SetCanvasScrollOrigin(int x, int y) override;
    CanvasCell CanvasPointerCell() const override;
    void SetPositionGeometry(int mapWidth, int mapHeight, int visibleWidth,
                             int visibleHeight) override;
    void NudgePosition(int dx, int dy) override;
    void ResetPosition() override;
    void SetTypingKeys(bool on) override;
    bool AskYesNo(const Message& question) override;
    void ShowMessage(const Message& message) override;
    void SetWaitCursor(bool on) override;
    std::optional<KeyMappings> RunKeyMappingsDialog(const KeyMappings& mappings) override;
    std::optional<std::string> ChooseMapFile(bool save, const std::string& initialName) override;
    bool RunGenerateCDialog(CSourceSettings& settings) override;
    void CloseWindow() override;

  protected:
    void OnOpen() override;

  private:
    void BindControls();
    void ConnectEvents();

    MapEditor editor;
    MapCanvas* canvas = nullptr;
    MapPositionView* positionView = nullptr;
    PixelPreview* preview = nullptr;
    GbaPreviewWindow* gbaPreview = nullptr;
    Palette tilePalette{};
    GenerateCDialog generateCDialog;
    std::vector<QImage> tileImages;
    std::unique_ptr<KeyFilter> keyFilter;
    ButtonShortcuts shortcuts{this};
    std::function<void()> helpShower;
    std::optional<WaitCursor> waitCursor;
};

}  // namespace tilvane::ui
