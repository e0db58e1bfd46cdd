#pragma once

#include <QWidget>
#include <vector>

#include "ui/platform/control_table.h"
#include "ui/platform/dialog_units.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tilvane::ui {

class ListBox;
class OwnerDrawnList;
class Spin;
class StaticControl;

// The widgets of one control table on one dialog, found by id.
class DialogControls {
  public:
    // Makes every row's widget as a child of dialog in the dialog font, places it by its
    // rectangle, sizes the dialog's client area from the table and sets the tab order to the
    // row order. Call once per dialog.
    void Build(QWidget* dialog, const ControlTable& table);

    // The widget with that id, or nullptr; kNoId finds nothing.
    QWidget* Find(int id) const;
    // The widget with that id when it is of that kind, else nullptr.
    QLineEdit* Edit(int id) const;
    QPlainTextEdit* MultiLineEdit(int id) const;
    QPushButton* Button(int id) const;
    QCheckBox* CheckBox(int id) const;
    // Drop-down lists, owner-drawn ones included.
    QComboBox* List(int id) const;
    OwnerDrawnList* OwnerDrawnListControl(int id) const;
    ListBox* ListBoxControl(int id) const;
    Spin* SpinControl(int id) const;
    StaticControl* Static(int id) const;

    // Puts view in place of frame id: it becomes a child of the dialog with the frame's
    // rectangle, takes the frame's id and place in the tab order, and the frame goes.
    // Returns false (and leaves view alone) when there is no frame with that id, or a view
    // has already taken its place.
    bool PlaceView(int id, QWidget* view);

    const DialogUnits& Units() const { return units; }

  private:
    struct Entry {
        int id;
        ControlKind kind;
        QWidget* widget;
        bool placed;  // a view has taken the frame's place
    };

    QWidget* MakeWidget(QWidget* dialog, const ControlRow& row);
    void ApplyTabOrder();

    DialogUnits units;
    std::vector<Entry> entries;  // in row order
};

}  // namespace tilvane::ui
