/*
 * Replaces the main window for the workspace, so its logic runs without a user interface. Many
 * calls are written as text to one ordered log, while values, messages and questions are kept in
 * fields, and dialogs are played by callbacks that a test may replace. One path leads back:
 * setting the object position calls the workspace again, as moving a real control would.
 * StartedWorkspace joins the two and empties the log after start-up.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/map/tile_set.h"
#include "core/workspace.h"

namespace tilvane::testing {

// A WorkspaceView that records what the workspace asks of the window and
// answers from fields a test sets.
class RecordingView : public WorkspaceView {
public:
    // While this is null, SetObjectPosition only logs. StartedWorkspace sets it to its own
    // workspace.
    Workspace* workspace = nullptr;
    std::vector<std::string> calls;
    std::string nameText;
    bool yesNoAnswer = true;
    // Runs as the window's reading would; its result is ReadControls's.
    std::function<bool()> onRead = [] { return true; };
    std::vector<Message> messages;
    std::vector<std::string> questions;
    int objectRange = 0;
    int colourRange = 0;
    bool paletteControlsEnabled = false;
    bool deleteCurrentEnabled = false;
    PaletteEntry foreground{};
    PaletteEntry background{};
    int previewShown = 0;
    std::function<bool(CSourceSettings&)> onGenerateC = [](CSourceSettings&) { return false; };
    std::function<bool(ImportRequest&)> onImport = [](ImportRequest&) { return false; };
    // Runs as the map editor window would, while it is open.
    std::function<void(const TileSet&)> onMapEditor = [](const TileSet&) {};
    // A copy of each tile set the map editor was opened with, so a test can inspect it after the
    // run has ended.
    std::vector<TileSet> mapEditorRuns;

    bool ReadControls() override {
        calls.push_back("ReadControls");
        return onRead();
    }
    void WriteControls() override { calls.push_back("WriteControls"); }
    std::string GetNameText() override { return nameText; }
    void SetNameText(const std::string& text) override {
        calls.push_back("SetNameText " + text);
        // The text is kept so that GetNameText returns what was last written. A test can also
        // assign nameText directly, as if the user had typed, without adding to the log.
        nameText = text;
    }
    void SetObjectRange(int count) override {
        calls.push_back("SetObjectRange " + std::to_string(count));
        objectRange = count;
    }
    void SetObjectPosition(int n) override {
        calls.push_back("SetObjectPosition " + std::to_string(n));
        // Logged before the workspace is called, so any calls that ChangeObject makes on the view
        // come after this entry.
        if (workspace) workspace->ChangeObject(n);
    }
    void SetColourNumberRange(int maximum) override {
        calls.push_back("SetColourNumberRange " + std::to_string(maximum));
        colourRange = maximum;
    }
    void EnablePaletteControls(bool on) override {
        calls.push_back(std::string("EnablePaletteControls ") + (on ? "on" : "off"));
        paletteControlsEnabled = on;
    }
    void EnableDeleteCurrent(bool on) override {
        calls.push_back(std::string("EnableDeleteCurrent ") + (on ? "on" : "off"));
        deleteCurrentEnabled = on;
    }
    void ShowForeground(const PaletteEntry& entry) override { foreground = entry; }
    void ShowBackground(const PaletteEntry& entry) override { background = entry; }
    void ShowPreview() override { ++previewShown; }
    bool AskYesNo(const std::string& text, const std::string& title) override {
        // Title and text are joined into one string, so a question "Sure?" titled "Delete" is
        // stored as "Delete: Sure?".
        questions.push_back(title + ": " + text);
        return yesNoAnswer;
    }
    void ShowMessage(const Message& message) override { messages.push_back(message); }
    void SetWaitCursor(bool on) override { calls.push_back(std::string("WaitCursor ") + (on ? "on" : "off")); }
    bool RunGenerateCDialog(CSourceSettings& settings) override { return onGenerateC(settings); }
    bool RunImportDialog(ImportRequest& request) override { return onImport(request); }
    void RunMapEditor(const TileSet& tiles) override {
        calls.push_back("RunMapEditor " + std::to_string(tiles.Count()));
        mapEditorRuns.push_back(tiles);
        // Runs after the tile set is recorded, so the callback can already find this run at the
        // back of mapEditorRuns.
        onMapEditor(tiles);
    }
};

// A workspace started as the main window starts it, on a recording view.
struct StartedWorkspace {
    // Declared before the workspace, which takes it in its constructor, so it is built first and
    // destroyed last.
    RecordingView view;
    Workspace ws{view};
    StartedWorkspace() {
        // Set before Start, so that object position changes made during start-up also reach the
        // workspace.
        view.workspace = &ws;
        ws.Start();
        // Only the log is emptied. Ranges, flags, colours and counts keep what start-up left in
        // them, so a test of previewShown should compare with its value beforehand.
        view.calls.clear();
    }
};

}  // namespace tilvane::testing
