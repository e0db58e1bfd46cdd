#pragma once

#include <memory>
#include <optional>

#include "core/workspace.h"
#include "ui/generate_c_dialog.h"
#include "ui/help_service.h"
#include "ui/import_dialog.h"
#include "ui/map_editor_window.h"
#include "ui/platform/button_shortcuts.h"
#include "ui/platform/key_filter.h"
#include "ui/platform/modal_dialog.h"
#include "ui/platform/wait_cursor.h"

namespace tilvane::ui {

class ColourSwatch;
class GbaPreviewWindow;
class PixelPreview;
class SpriteCanvas;

// The editor's main window: the sprite canvas, colours and palette bank,
// tools and shapes, the sprite list and the buttons that open every other
// window. Every control event goes to a workspace command; the workspace
// reaches the controls back through this window's WorkspaceView side.
class MainWindow : public ModalDialog, public WorkspaceView {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Loads the sprite set file at path once the window shows, as "Load" does
    // with a chosen file: the same messages, and after a refusal the set as it was.
    void LoadAtStart(const std::string& path);

    Workspace& GetWorkspace() { return workspace; }
    HelpService& Help() { return help; }
    SpriteCanvas& Canvas() { return *canvas; }
    MapEditorWindow& MapWindow() { return mapEditorWindow; }
    GbaPreviewWindow& GbaPreview() { return *gbaPreview; }

    // WorkspaceView.
    bool ReadControls() override;
    void WriteControls() override;
    std::string GetNameText() override;
    void SetNameText(const std::string& text) override;
    void SetObjectRange(int count) override;
    void SetObjectPosition(int n) override;
    void SetColourNumberRange(int maximum) override;
    void EnablePaletteControls(bool on) override;
    void EnableDeleteCurrent(bool on) override;
    void ShowForeground(const PaletteEntry& entry) override;
    void ShowBackground(const PaletteEntry& entry) override;
    void ShowPreview() override;
    bool AskYesNo(const std::string& text, const std::string& title) override;
    void ShowMessage(const Message& message) override;
    void SetWaitCursor(bool on) override;
    bool RunGenerateCDialog(CSourceSettings& settings) override;
    bool RunImportDialog(ImportRequest& request) override;
    void RunMapEditor(const TileSet& tiles) override;

private:
    void BindControls();
    void ConnectEvents();
    void ChooseForegroundColour();
    void SaveSet();
    void LoadSet();
    void Exit();

    Workspace workspace;
    // Mirrors the colour mode check box for the data exchange, which binds bools.
    bool colourModeChecked = true;
    SpriteCanvas* canvas = nullptr;
    ColourSwatch* foregroundSwatch = nullptr;
    ColourSwatch* backgroundSwatch = nullptr;
    PixelPreview* preview = nullptr;
    GbaPreviewWindow* gbaPreview = nullptr;
    GenerateCDialog generateCDialog;
    HelpService help{this};
    ImportDialog importDialog;
    // One for the whole run, so the map, its settings and key mappings survive its closing.
    MapEditorWindow mapEditorWindow;
    std::unique_ptr<KeyFilter> keyFilter;
    ButtonShortcuts shortcuts{this};
    std::optional<WaitCursor> waitCursor;
};

}  // namespace tilvane::ui
