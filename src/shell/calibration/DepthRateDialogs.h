#pragma once
#include <QDialog>

#include <array>

class QLabel;
class QLineEdit;
class QRadioButton;

namespace kestrava {

class Session;

// DlgDepth: the depth or contour interval in one of four units. Made afresh each time, so it always
// opens with Centimetres selected and an empty box.
class DepthDialog : public QDialog {
    Q_OBJECT
public:
    explicit DepthDialog(Session& session, QWidget* parent = nullptr);
    // 0 mm, 1 cm, 2 metres, 3 inches.
    int SelectedOption() const;

private:
    void OptionClicked(int option);
    void Ok();

    Session& session_;
    std::array<QRadioButton*, 4> options_{};
    QLabel* prompt_ = nullptr;
    QLineEdit* depth_ = nullptr;
};

// DlgRate: the rate, what it applies to and its caption. Opens with Area selected whatever the
// current target, and with the current rate and description in the boxes.
class RateDialog : public QDialog {
    Q_OBJECT
public:
    explicit RateDialog(Session& session, QWidget* parent = nullptr);
    // 0 Length, 1 Area, 2 Volume, 3 CutFill.
    int SelectedOption() const;

private:
    void OptionClicked(int option);
    void Ok();

    Session& session_;
    std::array<QRadioButton*, 4> options_{};
    QLabel* prompt_ = nullptr;
    QLineEdit* rate_ = nullptr;
    QLineEdit* description_ = nullptr;
};

// MnuDepth and MnuRate: the dialogs shown modally inside the session's modal bracket.
void RunDepthDialog(Session& session, QWidget* parent);
void RunRateDialog(Session& session, QWidget* parent);

} // namespace kestrava
