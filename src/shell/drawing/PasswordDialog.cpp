/*
 * Asks for the password of one file and hands back what was typed, without checking it. The caller
 * tries the password and, if it fails, calls Ask again with `wrongBefore` set, which changes the
 * wording. Each call builds a fresh dialog, so the box starts empty.
 */
#include "shell/drawing/PasswordDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kestrava {

namespace {

// The dialog's texts, side by side.
QString Intro(const QString& fileName, bool wrongBefore) {
    if (wrongBefore)
        return QStringLiteral("That password does not open \"%1\". Please enter its password again:").arg(fileName);
    return QStringLiteral("The drawing \"%1\" is protected by a password. Please enter its password:").arg(fileName);
}

} // namespace

PasswordDialog::PasswordDialog(const QString& fileName, bool wrongBefore, QWidget* parent)
    : QDialog(parent), password_(new QLineEdit(this)) {
    setObjectName(QStringLiteral("DlgDrawingPassword"));
    setWindowTitle(QStringLiteral("Open Drawing"));
    auto* column = new QVBoxLayout(this);
    auto* intro = new QLabel(Intro(fileName, wrongBefore), this);
    intro->setObjectName(QStringLiteral("LblPasswordPrompt"));
    // A file name may contain characters that look like markup; as plain text it is shown exactly
    // as it is.
    intro->setTextFormat(Qt::PlainText);
    intro->setWordWrap(true);
    column->addWidget(intro);

    password_->setObjectName(QStringLiteral("TxtPassword"));
    // Password mode shows a dot for each character and refuses to copy or drag the text out.
    password_->setEchoMode(QLineEdit::Password);
    auto* caption = new QLabel(QStringLiteral("&Password:"), this);
    // A label's access key works through its buddy: Alt+P then moves to the box.
    caption->setBuddy(password_);
    password_->setAccessibleName(QStringLiteral("Password"));
    auto* form = new QFormLayout;
    form->addRow(caption, password_);
    column->addLayout(form);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
    password_->setFocus();
}

QString PasswordDialog::Password() const { return password_->text(); }

// Cancel gives nothing, while OK on an empty box gives an empty string. The two must stay apart,
// because the caller stops asking on the first and tries the second as a password.
std::optional<QString> PasswordDialog::Ask(const QString& fileName, bool wrongBefore, QWidget* parent) {
    PasswordDialog dialog(fileName, wrongBefore, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Password();
}

} // namespace kestrava
