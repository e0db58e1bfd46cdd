/*
 * Builds a dialog's widgets from a control table and finds them again by id. Build sets the font,
 * derives the dialog units from it, makes one widget per row and then links what needs the
 * complete set: spins to their edits, group boxes to the back, and the tab order. The entries
 * list, kept in row order, is shared by all lookups, by the tab order and by PlaceView, which
 * replaces a frame with a real view. Lookups therefore find nothing until Build has run.
 */
#include "ui/platform/dialog_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "ui/platform/drop_down_list.h"
#include "ui/platform/list_box.h"
#include "ui/platform/owner_drawn_list.h"
#include "ui/platform/spin.h"
#include "ui/platform/static_control.h"

namespace tilvane::ui {

namespace {

void ShowAsReadOnly(QWidget* widget) {
    // Read-only fields look like the dialog around them, so they do not invite typing.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    widget->setPalette(palette);
}

QLineEdit* MakeEdit(QWidget* dialog, const ControlRow& row) {
    auto* edit = new QLineEdit(dialog);
    if (row.style & kDigitsOnly) {
        // The validator is a child of the edit and is deleted with it. The pattern also matches an
        // empty text, so the edit can be cleared.
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    }
    if (row.style & kReadOnly) {
        edit->setReadOnly(true);
        ShowAsReadOnly(edit);
    }
    return edit;
}

QPlainTextEdit* MakeMultiLineEdit(QWidget* dialog, const ControlRow& row) {
    auto* edit = new QPlainTextEdit(dialog);
    edit->setReadOnly(true);
    edit->setVerticalScrollBarPolicy((row.style & kVerticalScroll) ? Qt::ScrollBarAlwaysOn
                                                                   : Qt::ScrollBarAsNeeded);
    return edit;
}

StaticControl* MakeStatic(QWidget* dialog, const ControlRow& row) {
    auto* label = new StaticControl(dialog);
    label->setText(row.caption);
    label->setWordWrap(true);
    label->setAlignment(((row.style & kCentred) ? Qt::AlignHCenter : Qt::AlignLeft) |
                        Qt::AlignVCenter);
    if (row.style & kBorder) label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    label->SetSendsClicks((row.style & kSendsClicks) != 0);
    return label;
}

// The table gives the height of the dropped list; the closed box keeps its own height.
void PlaceList(DropDownList* list, const QRect& dropped, int closedHeight, int itemHeight) {
    // Rows that fit below the closed box: a dropped height of 150, a closed height of 22 and items
    // of 16 give (150 - 22) / 16 = 8. At least one row is kept when the table's height is smaller
    // than the closed box. itemHeight must not be 0.
    list->setMaxVisibleItems(std::max(1, (dropped.height() - closedHeight) / itemHeight));
    list->SetDroppedHeight(dropped.height());
    list->setGeometry(dropped.x(), dropped.y(), dropped.width(), closedHeight);
}

QComboBox* MakeList(QWidget* dialog, const ControlRow& row, const QRect& dropped) {
    auto* list = new DropDownList(dialog);
    list->addItems(row.items);
    // Adding items to an empty combo box selects the first one; this starts the list with no
    // selection.
    list->setCurrentIndex(-1);
    // The row height is estimated from the font plus 4 pixels, and held to at least 1 because
    // PlaceList divides by it.
    PlaceList(list, dropped, list->sizeHint().height(),
              std::max(1, list->fontMetrics().height() + 4));
    return list;
}

OwnerDrawnList* MakeOwnerDrawnList(QWidget* dialog, const ControlRow& row, const QRect& dropped) {
    auto* list = new OwnerDrawnList(row.itemHeight, dialog);
    list->addItems(row.items);
    list->setCurrentIndex(-1);
    list->resize(dropped.width(), list->height());
    PlaceList(list, dropped, list->ClosedHeight(), list->ItemHeight());
    return list;
}

ListBox* MakeListBox(QWidget* dialog, const ControlRow& row) {
    auto* list = new ListBox(dialog);
    for (const QString& item : row.items) list->AddLine(item);
    if (row.style & kNoSelection) list->setSelectionMode(QAbstractItemView::NoSelection);
    return list;
}

}  // namespace

// Makes the widget for one row and places it. Needs units to be set already, since the rectangle
// is converted first. The dialog becomes the parent and so owns the widget.
QWidget* DialogControls::MakeWidget(QWidget* dialog, const ControlRow& row) {
    const QRect rect = units.ToPixels(row.rect);
    QWidget* widget = nullptr;
    switch (row.kind) {
        case ControlKind::Edit:
            widget = MakeEdit(dialog, row);
            break;
        case ControlKind::MultiLineEdit:
            widget = MakeMultiLineEdit(dialog, row);
            break;
        case ControlKind::Button:
        case ControlKind::DefaultButton: {
            auto* button = new QPushButton(row.caption, dialog);
            button->setDefault(row.kind == ControlKind::DefaultButton);
            widget = button;
            break;
        }
        case ControlKind::CheckBox:
            widget = new QCheckBox(row.caption, dialog);
            break;
        case ControlKind::DropDownList:
            widget = MakeList(dialog, row, rect);
            break;
        case ControlKind::OwnerDrawnList:
            widget = MakeOwnerDrawnList(dialog, row, rect);
            break;
        case ControlKind::ListBox:
            widget = MakeListBox(dialog, row);
            break;
        case ControlKind::Label:
        case ControlKind::Frame:
            widget = MakeStatic(dialog, row);
            break;
        case ControlKind::GroupBox:
            widget = new QGroupBox(row.caption, dialog);
            break;
        case ControlKind::Spin: {
            auto* spin = new Spin(dialog);
            spin->SetWrap((row.style & kWrap) != 0);
            spin->SetArrowKeys((row.style & kArrowKeys) != 0);
            widget = spin;
            break;
        }
    }
    // PlaceList has already placed both list kinds; using the row's rectangle here would stretch
    // the closed box to the height of its dropped list.
    if (row.kind != ControlKind::DropDownList && row.kind != ControlKind::OwnerDrawnList) {
        widget->setGeometry(rect);
    }
    if (row.style & kDisabled) widget->setEnabled(false);
    return widget;
}

void DialogControls::Build(QWidget* dialog, const ControlTable& table) {
    // The font comes first because the units are measured from it, and the widgets made below
    // inherit it for their own size hints.
    dialog->setFont(DialogFont());
    units = DialogUnits::FromFont(dialog->font());
    entries.clear();
    entries.reserve(table.rows.size());
    for (const ControlRow& row : table.rows) {
        entries.push_back({row.id, row.kind, MakeWidget(dialog, row), false});
    }
    // A second pass, because an edit may come after its spin in the table and is found only once
    // all entries exist. Entry i belongs to row i, which gives the buddy's id. An id that names no
    // line edit passes null.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (auto* spin = qobject_cast<Spin*>(entries[i].widget)) {
            spin->SetBuddy(Edit(table.rows[i].buddyId));
        }
    }
    // A group box only frames the controls drawn over it.
    for (const Entry& entry : entries) {
        if (entry.kind == ControlKind::GroupBox) entry.widget->lower();
    }
    const QSize size(units.ToPixelsX(table.width), units.ToPixelsY(table.height));
    if (table.resizable) {
        dialog->resize(size);
    } else {
        dialog->setFixedSize(size);
    }
    if (!table.caption.isEmpty()) dialog->setWindowTitle(table.caption);
    ApplyTabOrder();
}

// Links each widget that accepts Tab to the one before it, in entry order; labels and other
// widgets without Tab focus are passed over and do not break the chain. Run again whenever an
// entry's widget is replaced.
void DialogControls::ApplyTabOrder() {
    QWidget* previous = nullptr;
    for (const Entry& entry : entries) {
        if (entry.widget->focusPolicy() & Qt::TabFocus) {
            if (previous) QWidget::setTabOrder(previous, entry.widget);
            previous = entry.widget;
        }
    }
}

QWidget* DialogControls::Find(int id) const {
    // Rows without an id all hold kNoId, so searching for it would return the first of them. For
    // other ids the first match wins.
    if (id == kNoId) return nullptr;
    for (const Entry& entry : entries) {
        if (entry.id == id) return entry.widget;
    }
    return nullptr;
}

// Gives null both for an unknown id and for a control of another type, as do the typed lookups
// below.
QLineEdit* DialogControls::Edit(int id) const {
    return qobject_cast<QLineEdit*>(Find(id));
}

QPlainTextEdit* DialogControls::MultiLineEdit(int id) const {
    return qobject_cast<QPlainTextEdit*>(Find(id));
}

QPushButton* DialogControls::Button(int id) const {
    return qobject_cast<QPushButton*>(Find(id));
}

QCheckBox* DialogControls::CheckBox(int id) const {
    return qobject_cast<QCheckBox*>(Find(id));
}

// Finds owner-drawn lists as well as plain ones, since both derive from QComboBox.
QComboBox* DialogControls::List(int id) const {
    return qobject_cast<QComboBox*>(Find(id));
}

OwnerDrawnList* DialogControls::OwnerDrawnListControl(int id) const {
    return qobject_cast<OwnerDrawnList*>(Find(id));
}

ListBox* DialogControls::ListBoxControl(int id) const {
    return qobject_cast<ListBox*>(Find(id));
}

Spin* DialogControls::SpinControl(int id) const {
    return qobject_cast<Spin*>(Find(id));
}

StaticControl* DialogControls::Static(int id) const {
    return qobject_cast<StaticControl*>(Find(id));
}

// Puts view in place of the first frame with this id that has not been replaced yet. The view
// takes over the frame's parent, geometry, enabled state, stacking place and visibility, and is
// returned by Find from then on. A second call for the same frame gives false and leaves the first
// view alone.
bool DialogControls::PlaceView(int id, QWidget* view) {
    if (id == kNoId || view == nullptr) return false;
    for (Entry& entry : entries) {
        if (entry.id != id || entry.kind != ControlKind::Frame || entry.placed) continue;
        QWidget* frame = entry.widget;
        // The parent is set first: geometry is relative to it, and stackUnder works only between
        // siblings. Changing the parent also hides the view, so its visibility is set last.
        view->setParent(frame->parentWidget());
        view->setGeometry(frame->geometry());
        view->setEnabled(frame->isEnabled());
        view->stackUnder(frame);
        // isHidden rather than isVisible: in a dialog not shown yet, a frame is not visible
        // although nobody has hidden it.
        view->setVisible(!frame->isHidden());
        // The entry must point to the view before the frame is deleted, because ApplyTabOrder and
        // later lookups follow this pointer.
        entry.widget = view;
        entry.placed = true;
        delete frame;
        ApplyTabOrder();
        return true;
    }
    return false;
}

}  // namespace tilvane::ui
