#pragma once

#include <QPoint>

#include "core/menu_content.h"

class QAction;
class QMenu;
class QWidget;

namespace tilvane::ui {

// Shows popup menus; replaceable so tests can pick an item without a real menu.
class MenuPresenter {
  public:
    virtual ~MenuPresenter() = default;
    // Shows content at screenPosition and waits; the chosen item's command id, 0 for none.
    virtual int Show(QWidget* owner, const MenuContent& content, QPoint screenPosition) = 0;
};

// The real popup menu.
class QtMenuPresenter : public MenuPresenter {
  public:
    int Show(QWidget* owner, const MenuContent& content, QPoint screenPosition) override;
};

// Adds content to menu: greyed items disabled, checked items ticked, submenus as submenus. An
// item with no text, no id and no submenu is a separator. Each command action carries its id.
void FillMenu(QMenu& menu, const MenuContent& content);
// The command id an action of FillMenu carries; 0 for none.
int CommandOf(const QAction* action);

// Shows content through the current MenuPresenter (see PlatformServices).
int ShowPopupMenu(QWidget* owner, const MenuContent& content, QPoint screenPosition);

}  // namespace tilvane::ui
