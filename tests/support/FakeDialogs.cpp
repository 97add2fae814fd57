/*
 * Each call is logged before its answer is looked up, so a box shows in Log even when no answer
 * was queued for it. Message, Input and Choose take answers from separate queues, front first, so
 * a test must queue them before the code under test asks.
 */
#include "support/FakeDialogs.h"

namespace kestrava::testing {

MessageResult FakeDialogs::Message(const std::string& text, const std::string& title, MessageButtons buttons,
                                   MessageIcon icon, const std::string& details) {
    Log.push_back({text, title, buttons, icon, false, {}, 0, details});
    if (!MessageAnswers.empty()) {
        auto a = MessageAnswers.front();
        MessageAnswers.pop_front();
        return a;
    }
    return buttons == MessageButtons::YesNo ? MessageResult::Yes : MessageResult::Ok;
}

std::optional<std::string> FakeDialogs::Input(const std::string& prompt, const std::string& title,
                                              const std::string& defaultText, int helpTopic) {
    Log.push_back({prompt, title, MessageButtons::Ok, MessageIcon::None, true, defaultText, helpTopic, {}});
    // A queued nullopt cancels too, so a script can cancel one prompt and answer the next.
    if (InputAnswers.empty()) return std::nullopt;
    auto a = InputAnswers.front();
    InputAnswers.pop_front();
    return a;
}

int FakeDialogs::Choose(const std::string& text, const std::string& title, const std::vector<std::string>& choices) {
    std::string listed;
    for (const std::string& choice : choices) listed += choice + "\n";
    Log.push_back({text, title, MessageButtons::Ok, MessageIcon::None, false, {}, 0, listed});
    if (ChoiceAnswers.empty()) return -1;
    const int a = ChoiceAnswers.front();
    ChoiceAnswers.pop_front();
    return a;
}

// Texts shown by Choose are included, since it logs its entries with IsInput false.
std::vector<std::string> FakeDialogs::Messages() const {
    std::vector<std::string> out;
    for (const auto& s : Log)
        if (!s.IsInput) out.push_back(s.Text);
    return out;
}

} // namespace kestrava::testing
