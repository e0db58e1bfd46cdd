/*
 * Builds the About dialog from a control table and shows in it the licence held in the program's
 * Qt resources. The constructor binds the text and sets the font and wrapping; OnOpen() then runs
 * the text exchange and puts the edit back to its top.
 */
#include "ui/about_box.h"
#include "ui/gba_preview_window.h"
#include "ui/resources.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QScrollBar>

namespace tilvane::ui {

namespace {

// Both texts are string literals, so the pointer stays valid in the control table.
const char* PreviewNote() {
    return GbaPreviewWindow::BuiltIn() ? "GBA Preview: built in, with the libmgba emulator"
                                       : "GBA Preview: not built in (libmgba or arm-none-eabi-gcc "
                                         "was missing at build time)";
}

ControlTable AboutTable() {
    using K = ControlKind;
    ControlTable t;
    t.caption = "About";
    t.width = 432;
    t.height = 186;
    t.rows = {
        {kIdOk, K::DefaultButton, "OK", {375, 165, 50, 14}},
        {kNoId, K::Label, "tilvane - GBA sprite and tile editor", {5, 5, 135, 20},
         kCentred | kBorder},
        {kNoId, K::Label, "Version 0.2p1, free software", {290, 5, 135, 20}, kCentred | kBorder},
        {kNoId, K::Label, "License:", {5, 35, 60, 10}},
        {AboutBox::kLicenceEdit, K::MultiLineEdit, "", {5, 45, 420, 110}, kReadOnly | kVerticalScroll | kBorder},
        {AboutBox::kPreviewNote, K::Label, PreviewNote(), {5, 165, 360, 14}},
    };
    return t;
}

// Courier New where the system has it, else the system's fixed-pitch font.
QFont LicenceFont() {
    QFont font("Courier New");
    font.setPointSize(9);
    // QFontInfo tells which font the system really matched, so a proportional substitute for a
    // missing Courier New fails this test.
    if (QFontInfo(font).fixedPitch()) return font;
    font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(9);
    return font;
}

}  // namespace

const std::string& LicenceText() {
    // Built once, on the first call, and kept: if the resource does not open, the text is empty
    // for the rest of the run.
    static const std::string text = [] {
        InitResources();
        QFile file(":/tilvane/GPL-2");
        std::string crlf;
        if (!file.open(QIODevice::ReadOnly)) return crlf;
        const QByteArray bytes = file.readAll();
        crlf.reserve(static_cast<size_t>(bytes.size()) + 400);
        for (char c : bytes) {
            // Each LF gets a CR before it, so the resource must hold bare LF line ends.
            if (c == '\n') crlf += '\r';
            crlf += c;
        }
        return crlf;
    }();
    return text;
}

AboutBox::AboutBox(QWidget* parent) : ModalDialog(AboutTable(), parent), licence(LicenceText()) {
    // Binds the dialog's own copy, since LicenceText() gives a const reference shared by its
    // callers.
    Exchange().BindText(Controls().MultiLineEdit(kLicenceEdit), licence);
    Controls().MultiLineEdit(kLicenceEdit)->setFont(LicenceFont());
    Controls().MultiLineEdit(kLicenceEdit)->setLineWrapMode(QPlainTextEdit::NoWrap);
}

void AboutBox::OnOpen() {
    Exchange().Write();
    setWindowTitle("About Tilvane V0.2p1");
    QPlainTextEdit* edit = Controls().MultiLineEdit(kLicenceEdit);
    edit->moveCursor(QTextCursor::Start);
    edit->verticalScrollBar()->setValue(0);
}

void ShowAboutBox(QWidget* owner) {
    AboutBox box(owner);
    box.Run();
}

}  // namespace tilvane::ui
