#pragma once

#include <QColor>
#include <QRect>
#include <functional>

#include "ui/platform/drop_down_list.h"

class QPainter;

namespace tilvane::ui {

// One item of an owner-drawn list, as the owner is asked to draw it.
struct OwnerDrawnItem {
    QPainter* painter = nullptr;
    QRect rect;
    int index = -1;  // -1: no item (the closed box with nothing selected)
    bool selected = false;
    QColor highlight;   // the system's highlight colour
    QColor background;  // the colour behind the item where it is drawn
};

// A drop-down list without typing whose items, all of one fixed height, are drawn by its
// owner: in the dropped list and, for the selected item, in the closed box. Items may carry
// a text of their own, which is not drawn.
class OwnerDrawnList : public DropDownList {
    Q_OBJECT
  public:
    using ItemPainter = std::function<void(const OwnerDrawnItem&)>;

    OwnerDrawnList(int itemHeight, QWidget* parent = nullptr);

    void SetItemPainter(ItemPainter painter) { itemPainter = std::move(painter); }
    int ItemHeight() const { return itemHeight; }
    // Runs the item painter as the list would; nothing without one.
    void PaintItem(const OwnerDrawnItem& item) const;
    // The closed box's height that leaves a whole item's height for the selected item.
    int ClosedHeight() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int itemHeight;
    ItemPainter itemPainter;
};

}  // namespace tilvane::ui
