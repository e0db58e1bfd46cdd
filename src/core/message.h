#pragma once

#include <string>
#include <utility>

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

// A failure, as every failure is shown: titled "Error", with the error icon.
inline Message ErrorMessage(std::string text) {
    return {std::move(text), "Error", MessageIcon::Error};
}

}  // namespace tilvane
