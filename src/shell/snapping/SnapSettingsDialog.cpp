/*
 * Edits the session's snap radius and tablet option in a modal dialog. The constructor copies the
 * present settings into the controls, and nothing goes back to the session until OK calls Take, so
 * Cancel leaves the settings as they were.
 */
#include "shell/snapping/SnapSettingsDialog.h"

#include "core/session/Session.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace kestrava {

SnapSettingsDialog::SnapSettingsDialog(Session& session, QWidget* parent)
    : QDialog(parent), session_(session), radius_(new QSpinBox(this)),
      tablet_(new QCheckBox(QStringLiteral("Snap &tablet presses"), this)) {
    setObjectName(QStringLiteral("DlgSnap"));
    setWindowTitle(QStringLiteral("Snap Settings"));
    const SnapSettings& settings = session.Snapping();

    radius_->setObjectName(QStringLiteral("TxtSnapRadius"));
    // The range is set before the value, because a spin box clamps a value to the range it has at
    // that moment.
    radius_->setRange(static_cast<int>(SnapSettings::SmallestRadiusPx), static_cast<int>(SnapSettings::LargestRadiusPx));
    radius_->setSuffix(QStringLiteral(" px"));
    // Rounds to the nearest pixel where a plain cast would cut off: 7.6 shows as 8, not 7.
    radius_->setValue(static_cast<int>(std::lround(settings.RadiusPx())));
    auto* caption = new QLabel(QStringLiteral("Snap &radius:"), this);
    caption->setObjectName(QStringLiteral("LblSnapRadius"));
    // Makes Alt+R on the caption move the focus to the spin box.
    caption->setBuddy(radius_);
    radius_->setAccessibleName(QStringLiteral("Snap radius"));

    tablet_->setObjectName(QStringLiteral("ChkSnapTablet"));
    tablet_->setChecked(settings.TabletPresses());
    tablet_->setToolTip(QStringLiteral("A registered tablet's presses snap to the drawing too"));

    auto* form = new QFormLayout;
    form->addRow(caption, radius_);
    form->addRow(tablet_);
    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        Take();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
    radius_->setFocus();
}

// Both values go in through one call, read from the controls as they stand.
void SnapSettingsDialog::Take() { session_.Snapping().Set(radius_->value(), tablet_->isChecked()); }

void SnapSettingsDialog::Run(Session& session, QWidget* parent) {
    SnapSettingsDialog dialog(session, parent);
    dialog.exec();
}

} // namespace kestrava
