#pragma once

#include "core/c_names.h"
#include "core/c_source_settings.h"
#include "ui/platform/modal_dialog.h"

namespace tilvane::ui {

// Asks for the folder, file name and array name of C output, editing settings in place: the
// fields follow every change typed, so Cancel keeps what was typed. Run() is Ok when the user
// confirmed.
class GenerateCDialog : public ModalDialog {
    Q_OBJECT
  public:
    static constexpr int kDirectoryEdit = 1030;
    static constexpr int kFileNameEdit = 1031;
    static constexpr int kSelectButton = 1032;
    static constexpr int kArrayNameEdit = 1033;
    static constexpr int kMaxNameLength = static_cast<int>(kMaxCNameLength);

    // settings must outlive the dialog.
    explicit GenerateCDialog(CSourceSettings& settings, QWidget* parent = nullptr);

    // Enables OK exactly when directory, file name and array name are all non-empty.
    void UpdateOkState();
    // The Select button: the folder chooser, opening at the directory; a chosen folder
    // becomes the directory, ending in the path separator.
    void ChooseFolder();

  protected:
    void OnOpen() override;
    // Refuses a file name holding a path separator or naming a folder, and an array name that
    // is not a C identifier: a message, that edit focused, and the dialog stays open.
    void OnOk() override;

  private:
    void FollowTyping();
    // Shows why the name in edit id cannot be used; false when it can.
    bool Refuse(int id, const char* what, const std::string& name, CNameFault fault);

    CSourceSettings& settings;
};

}  // namespace tilvane::ui
