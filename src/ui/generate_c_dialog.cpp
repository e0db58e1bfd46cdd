/*
 * Lays out and runs a modal form that edits a folder, a file name and an array name directly in
 * the caller's settings object. Typing in either name edit copies the form into the settings, and
 * the OK button's state is then worked out from the settings, not from the edits. Choosing a
 * folder goes the other way, from settings to form. OK checks the file name before the array name
 * and closes the dialog only when neither is refused.
 */
#include "ui/generate_c_dialog.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include "ui/platform/platform_services.h"
#include "ui/platform/prompts.h"

namespace tilvane::ui {

namespace {

ControlTable GenerateCTable() {
    using K = ControlKind;
    return ControlTable{
        "Generate C Code",
        252,
        90,
        {
            {kNoId, K::Label, "Directory", {5, 10, 30, 15}},
            {GenerateCDialog::kDirectoryEdit, K::Edit, "", {40, 10, 135, 15}, kReadOnly},
            {GenerateCDialog::kSelectButton, K::Button, "Select", {185, 10, 50, 15}},
            {kNoId, K::Label, "Filename", {5, 30, 30, 15}},
            {GenerateCDialog::kFileNameEdit, K::Edit, "", {40, 30, 135, 15}},
            {kNoId, K::Label, "Array", {5, 50, 30, 15}},
            {GenerateCDialog::kArrayNameEdit, K::Edit, "", {40, 50, 135, 15}},
            {kIdCancel, K::Button, "Cancel", {140, 70, 50, 14}},
            {kIdOk, K::DefaultButton, "OK", {195, 70, 50, 14}, kDisabled},
        },
    };
}

}  // namespace

GenerateCDialog::GenerateCDialog(CSourceSettings& settings, QWidget* parent)
    : ModalDialog(GenerateCTable(), parent), settings(settings) {
    // The directory edit is read-only, so it has no change handler and no length limit; its text
    // changes through ChooseFolder.
    Exchange().BindText(Controls().Edit(kDirectoryEdit), settings.directory);
    Exchange().BindText(Controls().Edit(kFileNameEdit), settings.fileName, kMaxNameLength);
    Exchange().BindText(Controls().Edit(kArrayNameEdit), settings.arrayName, kMaxNameLength);
    OnChanged(kFileNameEdit, [this] { FollowTyping(); });
    OnChanged(kArrayNameEdit, [this] { FollowTyping(); });
    OnClicked(kSelectButton, [this] { ChooseFolder(); });
}

void GenerateCDialog::OnOpen() {
    Exchange().Write();
    UpdateOkState();
}

void GenerateCDialog::OnOk() {
    if (!Exchange().Read()) return;
    if (Refuse(kFileNameEdit, "file name", settings.fileName, FileNameFault(settings.fileName)))
        return;
    if (Refuse(kArrayNameEdit, "array name", settings.arrayName,
               ArrayNameFault(settings.arrayName)))
        return;
    EndDialog(DialogResult::Ok);
}

bool GenerateCDialog::Refuse(int id, const char* what, const std::string& name, CNameFault fault) {
    // A fault that CannotWork does not count lets the name through without a message.
    if (!CannotWork(fault)) return false;
    std::string text = std::string("The ") + what + " \"" + ShownCName(name) + "\" ";
    text.append(CNameFaultText(fault)).append(".");
    CurrentPrompts().ShowMessage(
        this, Message{std::move(text), windowTitle().toStdString(), MessageIcon::Warning});
    QLineEdit* edit = Controls().Edit(id);
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    return true;
}

void GenerateCDialog::UpdateOkState() {
    EnableControl(kIdOk, !settings.directory.empty() && !settings.fileName.empty() &&
                             !settings.arrayName.empty());
}

void GenerateCDialog::FollowTyping() {
    Exchange().Read();
    UpdateOkState();
}

void GenerateCDialog::ChooseFolder() {
    const std::optional<std::string> folder =
        CurrentPrompts().ChooseFolder(this, "Choose a folder to save source", settings.directory);
    // A cancelled chooser leaves the directory as it was; the empty check also keeps back() below
    // from running on an empty string.
    if (!folder || folder->empty()) return;
    settings.directory = *folder;
    const char separator = QDir::separator().toLatin1();
    // Added only when absent: with "/" as separator, "/home/src" becomes "/home/src/", while the
    // root "/" stays as it is.
    if (settings.directory.back() != separator) settings.directory += separator;
    // Rewrites all three edits; typed names survive because FollowTyping has already put them in
    // settings.
    Exchange().Write();
    UpdateOkState();
}

}  // namespace tilvane::ui
