/*
 * Takes the place of the real message boxes and pickers, so user interface code that asks the user
 * something gets its answer at once. Each prompt first adds an entry to one shared list, in the
 * order asked, and each question then takes the front answer of the queue for its kind. Tests fill
 * the queues before acting and read the list afterwards.
 */
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "ui/platform/prompts.h"

namespace tilvane::testing {

// Prompts that answer from queues a test fills and record everything asked. A question with
// no queued answer fails the test and is answered No or cancelled.
class ScriptedPrompts : public ui::Prompts {
  public:
    enum class Kind { Message, YesNo, File, Colour, Folder };
    // The defaults let an entry be started from its kind and owner alone. Fields that belong to
    // another kind stay at their default values.
    struct Asked {
        Kind kind;
        QWidget* owner = nullptr;
        Message message = {};       // Message, YesNo
        ui::FileRequest file = {};  // File
        QColor initialColour = {};  // Colour
        std::string title = {};     // Folder
        std::string initialFolder = {};
    };

    std::vector<Asked> asked;
    std::deque<bool> yesNoAnswers;
    // In the three optional queues, a queued nullopt plays a user who cancels and is a valid
    // answer. An empty queue also cancels, but fails the test.
    std::deque<std::optional<std::string>> fileAnswers;
    std::deque<std::optional<QColor>> colourAnswers;
    std::deque<std::optional<std::string>> folderAnswers;

    void ShowMessage(QWidget* owner, const Message& message) override {
        asked.push_back({Kind::Message, owner, message});
    }
    bool AskYesNo(QWidget* owner, const Message& message) override {
        asked.push_back({Kind::YesNo, owner, message});
        return Next(yesNoAnswers, false, "Yes/No");
    }
    std::optional<std::string> ChooseFile(QWidget* owner, const ui::FileRequest& request) override {
        Asked entry{Kind::File, owner};
        entry.file = request;
        // Recorded before an answer is taken, so an unexpected prompt can still be found in the
        // list.
        asked.push_back(entry);
        return Next(fileAnswers, std::optional<std::string>(), "file");
    }
    std::optional<QColor> ChooseColour(QWidget* owner, QColor initial) override {
        Asked entry{Kind::Colour, owner};
        entry.initialColour = initial;
        asked.push_back(entry);
        return Next(colourAnswers, std::optional<QColor>(), "colour");
    }
    std::optional<std::string> ChooseFolder(QWidget* owner, const std::string& title,
                                            const std::string& initialFolder) override {
        Asked entry{Kind::Folder, owner};
        entry.title = title;
        entry.initialFolder = initialFolder;
        asked.push_back(entry);
        return Next(folderAnswers, std::optional<std::string>(), "folder");
    }

    // The messages shown with an OK button, in order.
    std::vector<Message> Messages() const {
        std::vector<Message> result;
        for (const Asked& entry : asked) {
            if (entry.kind == Kind::Message) result.push_back(entry.message);
        }
        return result;
    }

  private:
    // Takes the next queued answer. ADD_FAILURE marks the test as failed without stopping it, so
    // the fallback is needed to let the calling code carry on.
    template <typename T>
    static T Next(std::deque<T>& answers, T fallback, const char* what) {
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected " << what << " prompt";
            return fallback;
        }
        // Copied first, because pop_front destroys the element that front refers to.
        T answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

}  // namespace tilvane::testing
