#pragma once
#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kestrava {

// The small modal box that asks for one line of text: a prompt, an entry box holding the default
// text (selected, so typing replaces it), OK, Cancel and, when the caller names a help topic, Help.
class InputBox : public QDialog {
    Q_OBJECT
public:
    // onHelp is run by the Help button, which is only present when onHelp is given.
    InputBox(const QString& prompt, const QString& title, const QString& defaultText,
             std::function<void()> onHelp, QWidget* parent = nullptr);

    QString Text() const;
    QLineEdit* Entry() const { return entry_; }
    QPushButton* HelpButton() const { return help_; }

private:
    QLabel* prompt_;
    QLineEdit* entry_;
    QPushButton* help_ = nullptr;
};

} // namespace kestrava
