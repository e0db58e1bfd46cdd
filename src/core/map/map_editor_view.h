#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/c_source_settings.h"
#include "core/map/key_mappings.h"
#include "core/message.h"

namespace tilvane {

// A map cell as the canvas reports it; it may lie outside the map.
struct CanvasCell {
    int x = 0;
    int y = 0;
};

// What the map editor asks of its window: the controls, the canvas, the
// position view, the tile preview and the dialogs it opens.
class MapEditorView {
  public:
    virtual ~MapEditorView() = default;

    // Copies every control into the editor's fields, checking the numbers
    // against their ranges; false after the window has told the user of the
    // first value that failed (the fields after it keep their values).
    virtual bool ReadControls() = 0;
    // Shows every field in its control without setting off a change handler.
    virtual void WriteControls() = 0;

    // From now on the position view's moves reach the editor's PositionMoved,
    // each after the event that caused it.
    virtual void TakePositionReports() = 0;
    virtual void SetZoomRange(int minimum, int maximum) = 0;
    // The tile spin's range, which the "Tile" edit is also checked against.
    virtual void SetTileRange(int minimum, int maximum) = 0;
    virtual void EnableRotateScale(bool on) = 0;
    virtual void EnableTileFlips(bool on) = 0;
    // The "Map Size" list's items, replacing what it held.
    virtual void FillSizeList(const std::vector<std::string>& labels) = 0;

    virtual void SetPreviewSize(int width, int height) = 0;
    // The tile preview shows tile (0-based, below the tile count) at 8 x 8,
    // repainted at once.
    virtual void ShowPreviewTile(int tile) = 0;
    virtual void ClearPreview() = 0;

    // The canvas takes the images of the tile set the window was given.
    virtual void ShowCanvasTiles() = 0;
    // level is within 0 to 4.
    virtual void SetCanvasZoom(int level) = 0;
    // Cells across and down at the canvas's zoom.
    virtual int CanvasVisibleCount() const = 0;
    virtual void SetCanvasScrollOrigin(int x, int y) = 0;
    // The map cell under the canvas's last pointer position.
    virtual CanvasCell CanvasPointerCell() const = 0;

    virtual void SetPositionGeometry(int mapWidth, int mapHeight, int visibleWidth,
                                     int visibleHeight) = 0;
    virtual void NudgePosition(int dx, int dy) = 0;
    // Moves the visible part to the top-left cell; reported as every move is.
    virtual void ResetPosition() = 0;

    // On while the Text tool takes typed keys: the window's own keys step aside.
    virtual void SetTypingKeys(bool on) = 0;

    virtual bool AskYesNo(const Message& question) = 0;
    virtual void ShowMessage(const Message& message) = 0;
    virtual void SetWaitCursor(bool on) = 0;
    // Runs the key mappings dialog on a copy of mappings; its mappings on OK,
    // nothing on Cancel.
    virtual std::optional<KeyMappings> RunKeyMappingsDialog(const KeyMappings& mappings) = 0;
    // The map file dialog, for saving or loading, starting at initialName;
    // the chosen path or nothing.
    virtual std::optional<std::string> ChooseMapFile(bool save, const std::string& initialName) = 0;
    // Runs the map editor's Generate C dialog on its settings; true on OK.
    virtual bool RunGenerateCDialog(CSourceSettings& settings) = 0;
    // Ends the window's modal run with OK.
    virtual void CloseWindow() = 0;
};

// A view with no window: every read succeeds, questions are answered Yes,
// dialogs are cancelled, and the canvas's visible count follows its zoom.
class NullMapEditorView : public MapEditorView {
  public:
    bool ReadControls() override { return true; }
    void WriteControls() override {}
    void TakePositionReports() override {}
    void SetZoomRange(int, int) override {}
    void SetTileRange(int, int) override {}
    void EnableRotateScale(bool) override {}
    void EnableTileFlips(bool) override {}
    void FillSizeList(const std::vector<std::string>&) override {}
    void SetPreviewSize(int, int) override {}
    void ShowPreviewTile(int) override {}
    void ClearPreview() override {}
    void ShowCanvasTiles() override {}
    void SetCanvasZoom(int level) override { zoom = level; }
    int CanvasVisibleCount() const override;
    void SetCanvasScrollOrigin(int, int) override {}
    CanvasCell CanvasPointerCell() const override { return {}; }
    void SetPositionGeometry(int, int, int, int) override {}
    void NudgePosition(int, int) override {}
    void ResetPosition() override {}
    void SetTypingKeys(bool) override {}
    bool AskYesNo(const Message&) override { return true; }
    void ShowMessage(const Message&) override {}
    void SetWaitCursor(bool) override {}
    std::optional<KeyMappings> RunKeyMappingsDialog(const KeyMappings&) override {
        return std::nullopt;
    }
    std::optional<std::string> ChooseMapFile(bool, const std::string&) override {
        return std::nullopt;
    }
    bool RunGenerateCDialog(CSourceSettings&) override { return false; }
    void CloseWindow() override {}

  private:
    int zoom = 1;
};

}  // namespace tilvane
