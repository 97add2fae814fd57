#pragma once
#include "platform/Dialogs.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace kestrava::testing {

// Records every message and input box and answers them from a script (queued answers are used in
// order; with none queued a message box answers Ok/Yes and an input box is cancelled).
class FakeDialogs : public Dialogs {
public:
    struct Shown {
        std::string Text, Title;
        MessageButtons Buttons = MessageButtons::Ok;
        MessageIcon Icon = MessageIcon::None;
        bool IsInput = false;
        std::string DefaultText;
        int HelpTopic = 0;
        std::string Details;
    };
    MessageResult Message(const std::string& text, const std::string& title, MessageButtons buttons,
                          MessageIcon icon, const std::string& details) override;
    std::optional<std::string> Input(const std::string& prompt, const std::string& title,
                                     const std::string& defaultText, int helpTopic) override;
    // Answered from ChoiceAnswers; with none queued, Cancel (-1). Logged with the choices as Details, one a line.
    int Choose(const std::string& text, const std::string& title, const std::vector<std::string>& choices) override;

    std::deque<MessageResult> MessageAnswers;
    std::deque<std::optional<std::string>> InputAnswers;
    std::deque<int> ChoiceAnswers;
    std::vector<Shown> Log;
    std::vector<std::string> Messages() const; // texts of the message boxes only
};

} // namespace kestrava::testing
