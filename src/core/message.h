#pragma once

#include <string>

namespace tilvane {

// The icon of a message box: failures, warnings, questions and notices.
enum class MessageIcon { Error, Warning, Question, Notice };

// What a command tells the user; the window decides how to show it.
struct Message {
    std::string text;
    std::string title;
    MessageIcon icon = MessageIcon::Error;

    friend bool operator==(const Message&, const Message&) = default;
};

}  // namespace tilvane
