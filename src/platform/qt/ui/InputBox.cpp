/*
 * Builds a dialog that asks for one line of text. OK and Cancel end it through accept and reject,
 * and the caller then reads the entry with Text.
 */
#include "platform/qt/ui/InputBox.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrava {

InputBox::InputBox(const QString& prompt, const QString& title, const QString& defaultText,
                   std::function<void()> onHelp, QWidget* parent)
    : QDialog(parent), prompt_(new QLabel(prompt, this)), entry_(new QLineEdit(defaultText, this)) {
    setObjectName(QStringLiteral("InputBox"));
    setWindowTitle(title);
    prompt_->setObjectName(QStringLiteral("LblPrompt"));
    prompt_->setWordWrap(true);
    // Without this a prompt that looks like HTML would be rendered as rich text rather than shown
    // as written.
    prompt_->setTextFormat(Qt::PlainText);
    prompt_->setBuddy(entry_);
    entry_->setObjectName(QStringLiteral("TxtInput"));
    entry_->setAccessibleName(prompt);
    entry_->selectAll();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("CmdOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CmdCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // An empty function means no Help button, and help_ stays null, so users of HelpButton must
    // check it.
    if (onHelp) {
        help_ = buttons->addButton(QDialogButtonBox::Help);
        help_->setObjectName(QStringLiteral("CmdHelp"));
        // The box stays open while the help is read.
        connect(buttons, &QDialogButtonBox::helpRequested, this, std::move(onHelp));
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt_);
    layout->addWidget(entry_);
    layout->addWidget(buttons);
    setMinimumWidth(360);
    entry_->setFocus();
}

// Returns the entry as it stands, even after Cancel; only the dialog's result tells whether the
// user accepted it.
QString InputBox::Text() const { return entry_->text(); }

} // namespace kestrava
