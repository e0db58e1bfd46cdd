#pragma once

#include <string>

#include "core/c_source_settings.h"
#include "core/colour.h"
#include "core/message.h"

namespace tilvane {

class Workspace;
struct ImportRequest;
struct TileSet;

// What the workspace asks of the main window.
class WorkspaceView {
public:
    virtual ~WorkspaceView() = default;

    // Copies every control into the workspace's fields, checking them; false
    // after the window has told the user of the first value that failed.
    virtual bool ReadControls() = 0;
    // Shows every field in its control without setting off a change command.
    virtual void WriteControls() = 0;
    virtual std::string GetNameText() = 0;
    virtual void SetNameText(const std::string& text) = 0;
    virtual void SetObjectRange(int count) = 0;
    // Moves the object spin, which runs the workspace's ChangeObject(n).
    virtual void SetObjectPosition(int n) = 0;
    virtual void SetColourNumberRange(int maximum) = 0;
    virtual void EnablePaletteControls(bool on) = 0;
    virtual void EnableDeleteCurrent(bool on) = 0;
    virtual void ShowForeground(const PaletteEntry& entry) = 0;
    virtual void ShowBackground(const PaletteEntry& entry) = 0;
    // Repaints the sprite preview from the workspace's preview image.
    virtual void ShowPreview() = 0;
    virtual bool AskYesNo(const std::string& text, const std::string& title) = 0;
    virtual void ShowMessage(const Message& message) = 0;
    virtual void SetWaitCursor(bool on) = 0;
    // Runs the Generate C dialog on the settings; true on OK.
    virtual bool RunGenerateCDialog(CSourceSettings& settings) = 0;
    // Runs the import dialog; true on OK, with the request filled in.
    virtual bool RunImportDialog(ImportRequest& request) = 0;
    // Runs the map editor window modally on the tile set; nothing comes back.
    // A window without a map editor shows nothing.
    virtual void RunMapEditor(const TileSet&) {}
};

// A view with no window: every read succeeds, questions are answered Yes,
// and the object spin runs ChangeObject directly.
class NullWorkspaceView : public WorkspaceView {
public:
    Workspace* workspace = nullptr;
    std::string nameText;

    bool ReadControls() override { return true; }
    void WriteControls() override {}
    std::string GetNameText() override { return nameText; }
    void SetNameText(const std::string& text) override { nameText = text; }
    void SetObjectRange(int) override {}
    void SetObjectPosition(int n) override;
    void SetColourNumberRange(int) override {}
    void EnablePaletteControls(bool) override {}
    void EnableDeleteCurrent(bool) override {}
    void ShowForeground(const PaletteEntry&) override {}
    void ShowBackground(const PaletteEntry&) override {}
    void ShowPreview() override {}
    bool AskYesNo(const std::string&, const std::string&) override { return true; }
    void ShowMessage(const Message&) override {}
    void SetWaitCursor(bool) override {}
    bool RunGenerateCDialog(CSourceSettings&) override { return false; }
    bool RunImportDialog(ImportRequest&) override { return false; }
    void RunMapEditor(const TileSet&) override {}
};

}  // namespace tilvane
