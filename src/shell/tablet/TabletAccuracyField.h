#pragma once
#include <optional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QWidget;

namespace kestrava {

class Dialogs;

// The tablet configuration's box for the tablet's accuracy in millimetres: how far a press may be off
// on the paper, which sets the plus-minus of every figure traced with the puck.
class TabletAccuracyField {
public:
    TabletAccuracyField(QWidget* parent, double accuracyMm);
    QLabel* Caption() const { return caption_; }
    QLineEdit* Box() const { return box_; }
    // The caption and the box on a row of their own, the box as wide as a size box.
    QHBoxLayout* Row() const;
    // The accuracy typed, or nothing after telling the user why it cannot be taken.
    std::optional<double> Accepted(Dialogs& dialogs) const;

private:
    QLabel* caption_;
    QLineEdit* box_;
};

} // namespace kestrava
