#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace tilvane::ui {

// Ids with a fixed meaning: a control nobody refers to, and the buttons that end a dialog.
constexpr int kNoId = -1;
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;

enum class ControlKind {
    Edit,           // one line of text (QLineEdit); always scrolls sideways
    MultiLineEdit,  // several lines (QPlainTextEdit), read-only
    Button,
    DefaultButton,  // pressed by Enter
    CheckBox,
    DropDownList,  // QComboBox without typing; its height is that of the dropped list
    // A DropDownList whose items (itemHeight pixels each) its owner draws: OwnerDrawnList
    OwnerDrawnList,
    ListBox,  // lines of text with tab stops (ListBox)
    Label,
    GroupBox,
    Frame,  // a place-holder that a view is put on with DialogControls::PlaceView
    Spin,   // up/down arrows beside the edit named by buddyId
};

// Style flags of a row, combined with |.
enum ControlStyle : unsigned {
    kNoStyle = 0,
    kDigitsOnly = 1u << 0,      // edit: only the digits 0-9 can be typed
    kReadOnly = 1u << 1,        // edit
    kDisabled = 1u << 2,        // any control: starts disabled
    kBorder = 1u << 3,          // label or frame: drawn with a sunken border
    kCentred = 1u << 4,         // label: text centred
    kSendsClicks = 1u << 5,     // label or frame: emits StaticControl::clicked
    kWrap = 1u << 6,            // spin: wraps around at both ends of its range
    kArrowKeys = 1u << 7,       // spin: Up and Down in the buddy step it
    kVerticalScroll = 1u << 8,  // multi-line edit: vertical scroll bar always shown
    kNoSelection = 1u << 9,     // list box: lines cannot be selected
};

// A rectangle in dialog units: a quarter of the font's base width across, an eighth of its
// height down.
struct ControlRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// One control of a dialog.
struct ControlRow {
    int id = kNoId;
    ControlKind kind = ControlKind::Label;
    QString caption;  // button, check box, label and group box text
    ControlRect rect;
    unsigned style = kNoStyle;
    QStringList items = {};  // drop-down list entries, in order
    int buddyId = kNoId;     // spin: the edit it steps
    int itemHeight = 0;      // owner-drawn list: the height of every item, in pixels
};

// A whole dialog: its caption, its client size in dialog units and its controls. The tab
// order is the order of the rows.
struct ControlTable {
    QString caption;
    int width = 0;
    int height = 0;
    std::vector<ControlRow> rows;
    bool resizable = false;
};

}  // namespace tilvane::ui
