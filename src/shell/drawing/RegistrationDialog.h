#pragma once
#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

namespace kestrava {

class Session;

// Settings > Register Drawing to Tablet: stays open beside the plan while the user clicks points on
// the drawing and presses the puck on them, shows each point's residual and the fit's root mean
// square in paper millimetres, and puts the fit in force on Register.
class RegistrationDialog : public QDialog {
    Q_OBJECT
public:
    RegistrationDialog(Session& session, QWidget* parent);

    // Runs the command: refuses with a message when there is no drawing or no tablet to read yet.
    static void Run(Session& session, QWidget* parent);

protected:
    void done(int result) override;

private:
    void Show();

    Session& session_;
    QLabel* step_;
    QTableWidget* points_;
    QLabel* fit_;
    QPushButton* remove_;
    QPushButton* register_;
};

} // namespace kestrava
