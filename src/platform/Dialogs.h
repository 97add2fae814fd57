#pragma once
#include <optional>
#include <string>
#include <vector>

namespace kestrava {

enum class MessageIcon { None, Information, Warning, Critical };
enum class MessageButtons { Ok, YesNo };
enum class MessageResult { Ok, Yes, No };

// Modal message and input boxes. Titles default to the program's title "Kestrava".
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // `details`, when not empty, is shown on request beneath the text (the platform's reason for a
    // failure, a hint how to mend it), so the text itself stays the program's fixed one.
    virtual MessageResult Message(const std::string& text, const std::string& title = "Kestrava",
                                  MessageButtons buttons = MessageButtons::Ok,
                                  MessageIcon icon = MessageIcon::None, const std::string& details = {}) = 0;
    // Returns the typed text, or nothing when cancelled. helpTopic 0 = no help button.
    virtual std::optional<std::string> Input(const std::string& prompt, const std::string& title,
                                             const std::string& defaultText, int helpTopic = 0) = 0;
    // One of several answers, each a button, with Cancel beside them: the index of the one chosen, or -1.
    virtual int Choose(const std::string& text, const std::string& title, const std::vector<std::string>& choices) = 0;
};

} // namespace kestrava
