/*
 * Replaces the map editor's window with plain fields, so the editor's logic can be driven and
 * checked without a user interface. Calls from the editor land in counters, last-value fields or
 * the ordered log, and its questions are answered from queues or callbacks that a test fills
 * beforehand. The helpers below make a tile set, pass it to the editor in the order it is opened
 * with, and bundle an editor with its view.
 */
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/map/map_editor.h"
#include "core/map/map_editor_view.h"

namespace tilvane::testing {

// A MapEditorView that records what the editor asks of the window and answers
// from fields a test sets. Its canvas keeps a zoom and a scroll origin; its
// position view only records (a test delivers moves with PositionMoved).
class RecordingMapEditorView : public MapEditorView {
  public:
    // An ordered log of the tile range, preview, zoom and wait cursor calls, for checking
    // sequence. The other overrides leave a count, a flag or the last value instead, so their
    // order relative to these cannot be read here.
    std::vector<std::string> calls;
    // Runs as the window's reading would; its result is ReadControls's.
    std::function<bool()> onRead = [] { return true; };
    int reads = 0;
    int writes = 0;
    bool positionReports = false;
    // The -1 start values tell a range that was not set yet from one set to 0. The tile range and
    // scroll origin below use the same mark.
    int zoomMinimum = -1, zoomMaximum = -1;
    int tileMinimum = -1, tileMaximum = -1;
    bool rotateScaleEnabled = false;
    bool tileFlipsEnabled = false;
    std::vector<std::string> sizeLabels;
    int previewWidth = 0, previewHeight = 0;
    // Empty means no tile is shown, which keeps a cleared preview apart from one that shows tile
    // 0.
    std::optional<int> previewTile;
    int canvasTilesShown = 0;
    int canvasZoom = 1;
    int scrollX = -1, scrollY = -1;
    CanvasCell pointerCell;
    std::vector<int> positionGeometry;  // the last SetPositionGeometry's four values
    std::vector<std::pair<int, int>> nudges;
    int positionResets = 0;
    bool typingKeys = false;
    // Answers are taken from the front, one for each question. With none left the question counts
    // as No and the test goes on, so a test that cares should also check the questions list.
    std::deque<bool> yesNoAnswers;
    std::vector<Message> questions;
    std::vector<Message> messages;
    // The default returns no mappings, which is what a test gets unless it sets a handler of its
    // own.
    std::function<std::optional<KeyMappings>(const KeyMappings&)> onKeyMappings =
        [](const KeyMappings&) { return std::nullopt; };
    struct FileAsked {
        bool save;
        std::string initialName;
    };
    std::vector<FileAsked> filesAsked;
    // A queued nullopt and an empty queue give the editor the same result: no file chosen.
    std::deque<std::optional<std::string>> fileAnswers;
    // The settings come by reference, so a handler can change them before it returns true. The
    // default leaves them alone and returns false.
    std::function<bool(CSourceSettings&)> onGenerateC = [](CSourceSettings&) { return false; };
    bool closed = false;

    bool ReadControls() override {
        ++reads;
        return onRead();
    }
    void WriteControls() override { ++writes; }
    void TakePositionReports() override { positionReports = true; }
    void SetZoomRange(int minimum, int maximum) override {
        zoomMinimum = minimum;
        zoomMaximum = maximum;
    }
    void SetTileRange(int minimum, int maximum) override {
        calls.push_back("SetTileRange " + std::to_string(minimum) + " " + std::to_string(maximum));
        tileMinimum = minimum;
        tileMaximum = maximum;
    }
    void EnableRotateScale(bool on) override { rotateScaleEnabled = on; }
    void EnableTileFlips(bool on) override { tileFlipsEnabled = on; }
    void FillSizeList(const std::vector<std::string>& labels) override { sizeLabels = labels; }
    void SetPreviewSize(int width, int height) override {
        previewWidth = width;
        previewHeight = height;
    }
    void ShowPreviewTile(int tile) override {
        calls.push_back("ShowPreviewTile " + std::to_string(tile));
        previewTile = tile;
    }
    void ClearPreview() override {
        calls.push_back("ClearPreview");
        previewTile.reset();
    }
    void ShowCanvasTiles() override { ++canvasTilesShown; }
    void SetCanvasZoom(int level) override {
        calls.push_back("SetCanvasZoom " + std::to_string(level));
        canvasZoom = level;
    }
    // Follows the zoom last set, taking a 256-pixel view with cells of 4 << zoom pixels: zoom 1
    // gives 256 / 8 = 32 cells, zoom 2 gives 16 and zoom 3 gives 8. From zoom 7 on, the cell is
    // wider than the view and the count is 0.
    int CanvasVisibleCount() const override { return 256 / (4 << canvasZoom); }
    void SetCanvasScrollOrigin(int x, int y) override {
        scrollX = x;
        scrollY = y;
    }
    CanvasCell CanvasPointerCell() const override { return pointerCell; }
    void SetPositionGeometry(int mapWidth, int mapHeight, int visibleWidth,
                             int visibleHeight) override {
        positionGeometry = {mapWidth, mapHeight, visibleWidth, visibleHeight};
    }
    void NudgePosition(int dx, int dy) override { nudges.emplace_back(dx, dy); }
    void ResetPosition() override { ++positionResets; }
    void SetTypingKeys(bool on) override { typingKeys = on; }
    bool AskYesNo(const Message& question) override {
        questions.push_back(question);
        if (yesNoAnswers.empty()) return false;
        const bool answer = yesNoAnswers.front();
        yesNoAnswers.pop_front();
        return answer;
    }
    void ShowMessage(const Message& message) override { messages.push_back(message); }
    void SetWaitCursor(bool on) override {
        calls.push_back(std::string("WaitCursor ") + (on ? "on" : "off"));
    }
    std::optional<KeyMappings> RunKeyMappingsDialog(const KeyMappings& mappings) override {
        return onKeyMappings(mappings);
    }
    std::optional<std::string> ChooseMapFile(bool save, const std::string& initialName) override {
        filesAsked.push_back({save, initialName});
        if (fileAnswers.empty()) return std::nullopt;
        // The answer is copied out before pop_front, which destroys the queued element.
        auto answer = fileAnswers.front();
        fileAnswers.pop_front();
        return answer;
    }
    bool RunGenerateCDialog(CSourceSettings& settings) override { return onGenerateC(settings); }
    void CloseWindow() override { closed = true; }
};

// n blank 8 x 8 tiles, each image filled with its own grey, all sprites in bank 0.
inline TileSet MakeTiles(int n, bool is16Colour = false) {
    TileSet tiles;
    tiles.is16Colour = is16Colour;
    for (int i = 0; i < n; ++i) {
        TileSet::TileImage image;
        // The grey repeats after 256 tiles, so tile 256 looks the same as tile 0. Tests that tell
        // tiles apart by colour need indices that differ modulo 256.
        const auto grey = static_cast<uint8_t>(i % 256);
        image.fill(ScreenColour{grey, grey, grey});
        tiles.tileImages.push_back(image);
        Sprite sprite;
        sprite.SetSize(8, 8);
        sprite.SetColourMode(is16Colour);
        tiles.tileSprites.push_back(sprite);
    }
    return tiles;
}

// Gives the editor the tile set as the main window does, and opens it.
inline void OpenWith(MapEditor& editor, const TileSet& tiles) {
    // Open comes last, so that the images, colour mode and sprites are already in place when the
    // editor starts.
    editor.SetTileImages(tiles.tileImages);
    editor.SetTileColourMode(tiles.is16Colour);
    editor.SetTileSprites(tiles.tileSprites);
    editor.Open();
}

// A map editor on a recording view.
struct RecordedMapEditor {
    // The view must be declared before the editor: members are built in this order and destroyed
    // in reverse, so the view exists for the editor's whole life.
    RecordingMapEditorView view;
    MapEditor editor{view};
};

}  // namespace tilvane::testing
