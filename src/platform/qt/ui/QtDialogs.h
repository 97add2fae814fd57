#pragma once
#include "platform/Dialogs.h"

#include <QPointer>
#include <QWidget>

namespace kestrava {

class Help;

// Message boxes and input boxes as modal Qt dialogs over the given parent window.
class QtDialogs : public Dialogs {
public:
    // help serves the Help button of input boxes that name a topic.
    explicit QtDialogs(Help& help, QWidget* parent = nullptr);

    void SetParent(QWidget* parent) { parent_ = parent; }
    QWidget* Parent() const { return parent_; }

    MessageResult Message(const std::string& text, const std::string& title = "Kestrava",
                          MessageButtons buttons = MessageButtons::Ok,
                          MessageIcon icon = MessageIcon::None, const std::string& details = {}) override;
    std::optional<std::string> Input(const std::string& prompt, const std::string& title,
                                     const std::string& defaultText, int helpTopic = 0) override;
    int Choose(const std::string& text, const std::string& title, const std::vector<std::string>& choices) override;

private:
    Help& help_;
    QPointer<QWidget> parent_;
};

// The program's texts break lines with carriage return and line feed; Qt's labels want line feeds.
QString DialogText(const std::string& text);

} // namespace kestrava
