#pragma once
#include <QDialog>

namespace kestrava {

// Help > About: the program's name, edition and version under its logo.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);
};

// Shows the About box modally; OK closes it and hands the focus back to the main window.
void ShowAboutBox(QWidget* parent);

} // namespace kestrava
