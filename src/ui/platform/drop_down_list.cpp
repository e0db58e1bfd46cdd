#include "ui/platform/drop_down_list.h"

#include <QAbstractItemView>
#include <algorithm>

namespace tilvane::ui {

DropDownList::DropDownList(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    // Styles that drop a list as a menu (Fusion among them) open it as tall as the screen,
    // whatever the most visible items are; this keeps it a list below the box.
    setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
}

void DropDownList::showPopup() {
    // The rows are measured as the list will draw them, once it holds any.
    if (droppedHeight > 0 && count() > 0) {
        const int row = std::max(1, view()->sizeHintForRow(0));
        setMaxVisibleItems(std::max(1, (droppedHeight - height()) / row));
    }
    QComboBox::showPopup();
}

}  // namespace tilvane::ui
