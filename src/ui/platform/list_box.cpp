/*
 * Shows lines of text whose tabs land on stops given in dialog units. The list converts the stops
 * to pixels once and keeps them, and its delegate reads them back whenever it paints a line. The
 * style still draws the line's background and selection, while the delegate draws the text itself.
 */
#include "ui/platform/list_box.h"

#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextOption>

#include "ui/platform/dialog_units.h"

namespace tilvane::ui {

namespace {

// Draws each line's text with the list's tab stops; the item views' own drawing keeps tabs
// at a fixed distance of its own.
class TabStopDelegate : public QStyledItemDelegate {
  public:
    explicit TabStopDelegate(ListBox* list) : QStyledItemDelegate(list), list(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        // A list without selection marks no line, not even the current one.
        if (list->selectionMode() == QAbstractItemView::NoSelection) {
            item.state &=
                ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
        }
        const QString text = item.text;
        // The text is taken out before the style draws the item, otherwise it would appear twice,
        // once with the style's own tab spacing.
        item.text.clear();
        const QWidget* widget = item.widget;
        QStyle* style = widget ? widget->style() : nullptr;
        if (style) style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

        QTextOption textOption(Qt::AlignLeft | Qt::AlignVCenter);
        textOption.setWrapMode(QTextOption::NoWrap);
        const std::vector<int>& stops = list->TabStopPixels();
        if (stops.empty()) {
            // With a base width of 6 pixels, the default stops lie 48 pixels apart.
            textOption.setTabStopDistance(8.0 * DialogUnits::FromFont(item.font).baseWidth);
        } else {
            QList<QTextOption::Tab> tabs;
            for (int stop : stops) tabs.append(QTextOption::Tab(stop, QTextOption::LeftTab));
            textOption.setTabs(tabs);
        }
        // The text is inset on both sides by the style's focus frame margin plus one pixel, and
        // tab positions count from that inset edge.
        const int margin =
            style ? style->pixelMetric(QStyle::PM_FocusFrameHMargin, &item, widget) + 1 : 2;
        const QRect textRect = item.rect.adjusted(margin, 0, -margin, 0);
        painter->save();
        painter->setFont(item.font);
        const bool selected = item.state & QStyle::State_Selected;
        painter->setPen(item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(QRectF(textRect), text, textOption);
        painter->restore();
    }

  private:
    const ListBox* list;
};

}  // namespace

ListBox::ListBox(QWidget* parent) : QListWidget(parent) {
    // The view doesn't take ownership of a delegate; making the list its parent is what gets it
    // deleted.
    setItemDelegate(new TabStopDelegate(this));
    setUniformItemSizes(true);
}

void ListBox::SetTabStops(const std::vector<int>& dialogUnits) {
    // The scale comes from the font the list has now, so set the font first: a later font change
    // leaves the stored pixels as they are.
    const DialogUnits units = DialogUnits::FromFont(font());
    tabStopPixels.clear();
    for (int stop : dialogUnits) tabStopPixels.push_back(units.ToPixelsX(stop));
    viewport()->update();
}

QStringList ListBox::Lines() const {
    QStringList lines;
    for (int i = 0; i < count(); ++i) lines.append(item(i)->text());
    return lines;
}

}  // namespace tilvane::ui
