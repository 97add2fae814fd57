/*
 * Shows modal boxes over the parent window, blocks until the user answers and turns Qt's result
 * into the program's own types. Texts come in as UTF-8 strings; titles, prompts and messages go
 * through DialogText, while choice labels and the default input text are converted as they are.
 * Each box lives on the stack for one call, so only the parent and the help reference carry over
 * between calls.
 */
#include "platform/qt/ui/QtDialogs.h"

#include "platform/Help.h"
#include "platform/qt/ui/InputBox.h"

#include <QMessageBox>
#include <QPushButton>
#include <QString>

#include <algorithm>

namespace kestrava {

namespace {

QMessageBox::Icon ToQtIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

QString DialogText(const std::string& text) {
    QString result = QString::fromStdString(text);
    // Pairs go first: "a\r\nb\rc" becomes three lines, while replacing lone carriage returns first
    // would turn the pair into two line feeds with an empty line between.
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

QtDialogs::QtDialogs(Help& help, QWidget* parent) : help_(help), parent_(parent) {}

MessageResult QtDialogs::Message(const std::string& text, const std::string& title, MessageButtons buttons,
                                 MessageIcon icon, const std::string& details) {
    const bool yesNo = buttons == MessageButtons::YesNo;
    QMessageBox box(ToQtIcon(icon), DialogText(title), DialogText(text),
                    yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, parent_);
    box.setObjectName(QStringLiteral("MessageBox"));
    // Otherwise Qt guesses the format, and a text that looks like HTML would be rendered instead
    // of shown literally.
    box.setTextFormat(Qt::PlainText);
    if (!details.empty()) box.setDetailedText(DialogText(details));
    if (yesNo) {
        box.setDefaultButton(QMessageBox::Yes);
        // Escape or closing the box then counts as No.
        box.setEscapeButton(QMessageBox::No);
    }
    const int answer = box.exec();
    if (!yesNo)
        return MessageResult::Ok;
    return answer == QMessageBox::Yes ? MessageResult::Yes : MessageResult::No;
}

std::optional<std::string> QtDialogs::Input(const std::string& prompt, const std::string& title,
                                            const std::string& defaultText, int helpTopic) {
    std::function<void()> onHelp;
    if (helpTopic != 0)
        onHelp = [this, helpTopic] { help_.ShowTopic(helpTopic); };
    InputBox box(DialogText(prompt), DialogText(title), QString::fromStdString(defaultText), std::move(onHelp),
                 parent_);
    // A cancelled box gives nullopt; an accepted empty field gives an empty string, so callers can
    // tell them apart.
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return box.Text().toStdString();
}

int QtDialogs::Choose(const std::string& text, const std::string& title, const std::vector<std::string>& choices) {
    QMessageBox box(QMessageBox::Question, DialogText(title), DialogText(text), QMessageBox::NoButton, parent_);
    box.setObjectName(QStringLiteral("ChoiceBox"));
    box.setTextFormat(Qt::PlainText);
    std::vector<QAbstractButton*> buttons;
    for (const std::string& choice : choices)
        buttons.push_back(box.addButton(QString::fromStdString(choice), QMessageBox::AcceptRole));
    box.addButton(QMessageBox::Cancel);
    if (!buttons.empty()) box.setDefaultButton(static_cast<QPushButton*>(buttons.front()));
    box.exec();
    // Cancel or Escape yields a button outside the list, hence -1; clicking the third choice gives
    // 2.
    const auto chosen = std::find(buttons.begin(), buttons.end(), box.clickedButton());
    return chosen == buttons.end() ? -1 : static_cast<int>(chosen - buttons.begin());
}

} // namespace kestrava
