#pragma once

#include <QDialog>
#include <functional>
#include <string>

#include "ui/platform/control_table.h"
#include "ui/platform/data_exchange.h"
#include "ui/platform/dialog_controls.h"

namespace tilvane::ui {

enum class DialogResult { Ok, Cancel };

// A dialog made from a control table and run modally. Button kIdOk runs OnOk and kIdCancel
// runs OnCancel; Enter presses the default button, Escape and the close box run OnCancel.
class ModalDialog : public QDialog {
    Q_OBJECT
  public:
    explicit ModalDialog(const ControlTable& table, QWidget* parent = nullptr);

    // Runs OnOpen, then the dialog until EndDialog (through PlatformServices, so tests can
    // drive it); Cancel unless it ended with Ok.
    DialogResult Run();

    DialogControls& Controls() { return controls; }
    const DialogControls& Controls() const { return controls; }
    DataExchange& Exchange() { return exchange; }

    // Runs handler on each click of control id (a button, check box or clicking static).
    void OnClicked(int id, std::function<void()> handler);
    // Runs handler when the text of edit id or the selection of list id changes, unless the
    // change comes from a data exchange. Changes made by code outside an exchange count.
    void OnChanged(int id, std::function<void()> handler);

    void EnableControl(int id, bool on);
    // The text of control id (edit, button, label, group box); empty for an unknown id.
    std::string ControlText(int id) const;
    void SetControlText(int id, const std::string& text);

    // With on, Enter, Escape and the close box do nothing (OnOk and OnCancel are not run).
    void SetCloseKeysIgnored(bool on) { closeKeysIgnored = on; }

  protected:
    // Each Run begins here, before the dialog shows.
    virtual void OnOpen() {}
    // Reads the controls and ends with Ok when every check passes.
    virtual void OnOk();
    // Ends with Cancel.
    virtual void OnCancel();
    void EndDialog(DialogResult result);

    void reject() override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    DialogControls controls;
    DataExchange exchange;
    bool closeKeysIgnored = false;
};

}  // namespace tilvane::ui
