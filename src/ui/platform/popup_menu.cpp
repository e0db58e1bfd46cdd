/*
 * Turns a MenuContent tree into a QMenu, runs it and reads the chosen command id back from the
 * action's data.
 */
#include "ui/platform/popup_menu.h"

#include <QAction>
#include <QMenu>

#include "ui/platform/platform_services.h"

namespace tilvane::ui {

void FillMenu(QMenu& menu, const MenuContent& content) {
    for (const MenuItem& item : content) {
        const QString text = QString::fromStdString(item.text);
        // Tested before the separator case, so a submenu with neither text nor id still becomes a
        // submenu; its own id and tick are not used.
        if (!item.submenu.empty()) {
            QMenu* submenu = menu.addMenu(text);
            submenu->setEnabled(!item.greyed);
            FillMenu(*submenu, item.submenu);
            continue;
        }
        if (item.id == 0 && item.text.empty()) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(text);
        action->setData(item.id);
        action->setEnabled(!item.greyed);
        if (item.checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
    }
}

int CommandOf(const QAction* action) {
    // QMenu::exec returns null when the menu is dismissed, and an action that opens a submenu
    // carries no id.
    if (action == nullptr || action->menu() != nullptr) return 0;
    return action->data().toInt();
}

int QtMenuPresenter::Show(QWidget* owner, const MenuContent& content, QPoint screenPosition) {
    QMenu menu(owner);
    FillMenu(menu, content);
    return CommandOf(menu.exec(screenPosition));
}

int ShowPopupMenu(QWidget* owner, const MenuContent& content, QPoint screenPosition) {
    return CurrentMenus().Show(owner, content, screenPosition);
}

}  // namespace tilvane::ui
