/*
 * Checks the tablet accuracy typed in a captioned box before a caller may use it. The constructor
 * makes the widgets, Row lays them out, and Accepted returns the number or warns the user and
 * returns nothing. The caller stores the value.
 */
#include "shell/tablet/TabletAccuracyField.h"

#include "platform/Dialogs.h"
#include "platform/Numbers.h"
#include "shell/widgets/DialogParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace kestrava {

TabletAccuracyField::TabletAccuracyField(QWidget* parent, double accuracyMm)
    : caption_(dialog_parts::NamedLabel(parent, "LblAccuracy", QString())), box_(new QLineEdit(parent)) {
    box_->setObjectName(QStringLiteral("TxtAccuracy"));
    box_->setText(dialog_parts::Q(numbers::General(accuracyMm)));
    box_->setToolTip(QStringLiteral("How far a press may be off on the paper; with the mouse, one screen pixel "
                                    "counts instead."));
    dialog_parts::SetCaption(caption_, box_, QStringLiteral("Accuracy (mm)"));
}

QHBoxLayout* TabletAccuracyField::Row() const {
    auto* row = new QHBoxLayout;
    row->addWidget(caption_);
    box_->setFixedWidth(dialog_parts::Px(1500));
    row->addWidget(box_);
    row->addStretch();
    return row;
}

std::optional<double> TabletAccuracyField::Accepted(Dialogs& dialogs) const {
    const std::string text = box_->text().toStdString();
    const double value = numbers::Read(text);
    // Both ends are refused: "0.25" is returned, "0" and "100" bring the warning. The value counts
    // only when IsNumber accepts the whole text too.
    if (numbers::IsNumber(text) && value > 0 && value < 100) return value;
    dialogs.Message("The accuracy \"" + text + "\" cannot be used. Type how far a press may be off, in millimetres "
                    "greater than 0, for example 0.25.",
                    "Tablet Configuration", MessageButtons::Ok, MessageIcon::Warning);
    // The dialog stays open after a refusal, so the cursor goes back to the text that needs
    // correcting.
    box_->setFocus();
    return std::nullopt;
}

} // namespace kestrava
