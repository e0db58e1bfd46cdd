/*
 * Lets a callback draw the items of a drop-down list. Rows of the dropped list reach it through a
 * delegate and the closed box through paintEvent; both fill in an OwnerDrawnItem and pass it to
 * PaintItem. The fixed item height sets the row size and the least height of the closed box.
 */
#include "ui/platform/owner_drawn_list.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <algorithm>

namespace tilvane::ui {

namespace {

class OwnerDrawnDelegate : public QStyledItemDelegate {
  public:
    explicit OwnerDrawnDelegate(OwnerDrawnList* list) : QStyledItemDelegate(list), list(list) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        // DropDownList::showPopup divides by this height: a dropped height of 120 with a closed
        // box of 24 and items of 16 shows (120 - 24) / 16 = 6 rows.
        return QSize(option.rect.width(), list->ItemHeight());
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        OwnerDrawnItem item;
        item.painter = painter;
        item.rect = option.rect;
        item.index = index.row();
        item.selected = option.state & QStyle::State_Selected;
        item.highlight = option.palette.color(QPalette::Highlight);
        item.background = option.palette.color(QPalette::Base);
        // Saving the painter keeps a pen, brush or clip set by the owner from leaking into the
        // next row.
        painter->save();
        list->PaintItem(item);
        painter->restore();
    }

  private:
    OwnerDrawnList* list;
};

}  // namespace

OwnerDrawnList::OwnerDrawnList(int itemHeight, QWidget* parent)
    : DropDownList(parent), itemHeight(std::max(1, itemHeight)) {
    setItemDelegate(new OwnerDrawnDelegate(this));
}

void OwnerDrawnList::PaintItem(const OwnerDrawnItem& item) const {
    if (itemPainter) itemPainter(item);
}

int OwnerDrawnList::ClosedHeight() const {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QSize content(width(), itemHeight);
    // The style adds its frame and arrow around the item's size; the result is never below the
    // ordinary size hint.
    const QSize needed = style()->sizeFromContents(QStyle::CT_ComboBox, &option, content, this);
    return std::max(sizeHint().height(), needed.height());
}

void OwnerDrawnList::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Text and icon are emptied so that the style supplies just the box and arrow.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);

    OwnerDrawnItem item;
    item.painter = &painter;
    item.rect =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    item.index = currentIndex();
    // The closed box shows its item highlighted while it has the focus.
    item.selected = hasFocus();
    item.highlight = palette().color(QPalette::Highlight);
    item.background = palette().color(QPalette::Base);
    painter.save();
    // Clipping stops the owner from painting over the frame or arrow.
    painter.setClipRect(item.rect);
    PaintItem(item);
    painter.restore();
}

}  // namespace tilvane::ui
