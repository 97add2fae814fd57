#pragma once
#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;

namespace kestrava {

// The password of a protected PDF file, typed into a box that does not show it. After a wrong one the
// dialog says so and asks again. The password goes only to the file it opens: it is never shown,
// logged or written anywhere.
class PasswordDialog : public QDialog {
    Q_OBJECT
public:
    // `wrongBefore`: the password given last did not open the file.
    PasswordDialog(const QString& fileName, bool wrongBefore, QWidget* parent = nullptr);
    QString Password() const;

    // Shows the dialog; the password typed, nothing when cancelled.
    static std::optional<QString> Ask(const QString& fileName, bool wrongBefore, QWidget* parent);

private:
    QLineEdit* password_;
};

} // namespace kestrava
