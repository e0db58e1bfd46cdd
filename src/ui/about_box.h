#pragma once

#include <string>

#include "ui/platform/modal_dialog.h"

class QWidget;

namespace tilvane::ui {

// The About box: the program's name, its version and its licence.
class AboutBox : public ModalDialog {
    Q_OBJECT
public:
    static constexpr int kLicenceEdit = 1029;
    static constexpr int kPreviewNote = 1030;

    explicit AboutBox(QWidget* parent = nullptr);

protected:
    void OnOpen() override;

private:
    std::string licence;
};

// The GNU General Public License, version 2, as published, every line ended by CR LF.
const std::string& LicenceText();

// Runs the About box modally until OK, Enter, Escape or the close box.
void ShowAboutBox(QWidget* owner);

}  // namespace tilvane::ui
