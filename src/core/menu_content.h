#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tilvane {

// A popup menu as data, so the engines decide what it holds and the canvas
// only shows it. An item with a submenu carries no command of its own.
struct MenuItem {
    int id = 0;
    std::string text;
    bool greyed = false;
    bool checked = false;
    std::vector<MenuItem> submenu;

    friend bool operator==(const MenuItem&, const MenuItem&) = default;
};

using MenuContent = std::vector<MenuItem>;

inline MenuItem MenuCommand(int id, std::string text, bool greyed = false, bool checked = false) {
    return MenuItem{id, std::move(text), greyed, checked, {}};
}

inline MenuItem MenuSubmenu(std::string text, MenuContent items) {
    return MenuItem{0, std::move(text), false, false, std::move(items)};
}

}  // namespace tilvane
