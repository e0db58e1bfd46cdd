#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "ui/platform/popup_menu.h"

namespace tilvane::testing {

// Popup menus that record what was shown and pick queued command ids (0 picks nothing). A
// menu with no queued choice fails the test.
class ScriptedMenus : public ui::MenuPresenter {
  public:
    struct Shown {
        QWidget* owner;
        MenuContent content;
        QPoint position;
    };

    std::vector<Shown> shown;
    std::deque<int> choices;

    int Show(QWidget* owner, const MenuContent& content, QPoint screenPosition) override {
        shown.push_back({owner, content, screenPosition});
        if (choices.empty()) {
            ADD_FAILURE() << "unexpected popup menu";
            return 0;
        }
        const int choice = choices.front();
        choices.pop_front();
        return choice;
    }
};

}  // namespace tilvane::testing
