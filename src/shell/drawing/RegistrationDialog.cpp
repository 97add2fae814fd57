/*
 * Collects pairs of points, each clicked on the drawing and then pressed with the puck, and turns
 * them into the fit between drawing and tablet. The session's registration holds the pairs and the
 * step; the dialog holds only widgets and refills them from it in Show, which runs once on opening
 * and then through the callback given to Begin. Run is the way in: it checks that registering
 * makes sense and keeps at most one dialog. Every way of closing ends in done, which cancels the
 * registration.
 */
#include "shell/drawing/RegistrationDialog.h"

#include "calibration/ControlPointTable.h"
#include "core/session/Session.h"
#include "platform/Numbers.h"
#include "shell/widgets/BesideWindow.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kestrava {

namespace {

// The texts of the registration, side by side.
const char* const Title = "Register Drawing to Tablet";
const char* const NoDrawing = "Open a drawing first (File, Open Drawing), then register it to the paper on the tablet.";
const char* const MouseFrame = "With the mouse the drawing is the tablet: there is nothing to register.";
const char* const NotStarted = "Press Start first: the puck's presses are read once communications with the digitiser "
                               "have started.";
// `n` counts from 1 and is the same for the click and for the puck press that completes the pair.
QString ClickStep(int n) { return QStringLiteral("Point %1: click the point on the drawing.").arg(n); }
QString PuckStep(int n) { return QStringLiteral("Point %1: now press the puck on the same point of the paper.").arg(n); }
// Two points fit a similarity exactly, and a third makes the fit affine, which three fix exactly
// again: only a fourth point leaves anything over to check them.
const QString TwoPointsNote = QStringLiteral("Two points fix position, rotation and scale exactly, with nothing to "
                                             "check them; a third point fixes two scales and a skew as well, again "
                                             "exactly: a fourth point checks them.");
const QString ThreePointsNote = QStringLiteral("Three points fix position, rotation, two scales and a skew exactly, "
                                               "with nothing to check them: a fourth point checks them.");
// The residuals' squares shared among the coordinates the fit leaves over, not their own root mean
// square: the standard error of one coordinate.
QString FitNote(double errorMm, int points, int degreesOfFreedom) {
    // Each arg fills the lowest-numbered marker still left, so the calls must stay in this order:
    // error, points, degrees of freedom.
    return QStringLiteral("Standard error of one coordinate: %1 mm on the paper, from %2 points (affine fit, %3).")
        .arg(QString::fromStdString(numbers::Fixed(errorMm, 2)))
        .arg(points)
        .arg(QString::fromStdString(DegreesOfFreedomText(degreesOfFreedom)));
}

QString Mm(double v) { return QString::fromStdString(numbers::Fixed(v, 2)); }

// One dialog at a time: the command brings the open one forward.
QPointer<RegistrationDialog> openDialog;

} // namespace

// The widgets are built before Begin, because the callback handed over there writes to them.
RegistrationDialog::RegistrationDialog(Session& session, QWidget* parent)
    : QDialog(parent), session_(session), step_(new QLabel(this)), points_(new QTableWidget(0, 5, this)),
      fit_(new QLabel(this)), remove_(new QPushButton(QStringLiteral("Remove &Last"), this)),
      register_(new QPushButton(QStringLiteral("&Register"), this)) {
    setObjectName(QStringLiteral("DlgRegister"));
    setWindowTitle(QString::fromUtf8(Title));
    // Closing deletes the dialog, which sets the QPointer openDialog back to null, so the next Run
    // builds a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(this);
    step_->setObjectName(QStringLiteral("LblRegisterStep"));
    column->addWidget(step_);
    points_->setObjectName(QStringLiteral("GrdRegisterPoints"));
    points_->setHorizontalHeaderLabels({QStringLiteral("Paper x (mm)"), QStringLiteral("Paper y (mm)"),
                                        QStringLiteral("Tablet x"), QStringLiteral("Tablet y"),
                                        QStringLiteral("Residual (mm)")});
    // The cells only mirror the registration's pairs; an edit typed here would not reach them.
    points_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    points_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    points_->setMinimumSize(560, 160);
    column->addWidget(points_);
    fit_->setObjectName(QStringLiteral("LblRegisterFit"));
    fit_->setWordWrap(true);
    column->addWidget(fit_);

    remove_->setObjectName(QStringLiteral("CmdRemoveLast"));
    register_->setObjectName(QStringLiteral("CmdRegister"));
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(remove_, QDialogButtonBox::ActionRole);
    buttons->addButton(register_, QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CmdCancel"));
    column->addWidget(buttons);
    // The table is not touched here: it changes when the registration calls back into Show.
    connect(remove_, &QPushButton::clicked, this, [this] { session_.Registration().RemoveLast(); });
    // The button box's accepted signal is left unconnected, so Register closes the dialog only
    // through this handler. When Accept returns false the dialog stays open with its points.
    connect(register_, &QPushButton::clicked, this, [this] {
        if (!session_.Registration().Accept()) return;
        session_.ViewChanged();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    session_.Registration().Begin([this] { Show(); });
    Show();
}

// accept and reject both come through here, so Cancel also runs after a successful Register. It is
// called first, while the dialog that the callback points to still exists.
void RegistrationDialog::done(int result) {
    session_.Registration().Cancel();
    QDialog::done(result);
}

// Refills every widget from the registration; not to be confused with QWidget::show, which Run
// uses to open the window.
void RegistrationDialog::Show() {
    const DrawingRegistration& registration = session_.Registration();
    const auto& pairs = registration.Pairs();
    // With two pairs complete both prompts say "Point 3", since a clicked point counts only once
    // the puck has been pressed on it.
    const int next = static_cast<int>(pairs.size()) + 1;
    step_->setText(registration.CurrentStep() == DrawingRegistration::Step::Puck ? PuckStep(next) : ClickStep(next));
    const FitResult fit = registration.Fit();
    // Also drops the last row after a pair has been removed.
    points_->setRowCount(static_cast<int>(pairs.size()));
    for (int i = 0; i < static_cast<int>(pairs.size()); ++i) {
        const auto& p = pairs[i];
        // The residual stays blank while there is no valid fit, or when the fit has none for this
        // row.
        const QString residual =
            fit.Ok && i < static_cast<int>(fit.Residuals.size()) ? Mm(fit.Residuals[i].SourceLength) : QString();
        const QString cells[] = {Mm(p.PaperMm.X), Mm(p.PaperMm.Y), QString::fromStdString(numbers::Fixed1(p.Counts.X)),
                                 QString::fromStdString(numbers::Fixed1(p.Counts.Y)), residual};
        // The table owns its items: setItem deletes the one it replaces, so new ones on each
        // refill do not pile up.
        for (int c = 0; c < 5; ++c) points_->setItem(i, c, new QTableWidgetItem(cells[c]));
    }
    // The order matters: a failed fit must give its reason before HasCheck is asked. Four points
    // of an affine fit give 8 coordinates for 6 unknowns, leaving 2 to estimate the error from;
    // three give 6 for 6, leaving none, so a note stands there instead of a number.
    if (pairs.size() < 2) fit_->setText(QString());
    else if (!fit.Ok) fit_->setText(QString::fromStdString(fit.Reason));
    else if (!fit.HasCheck()) fit_->setText(fit.Kind == FitKind::Affine ? ThreePointsNote : TwoPointsNote);
    else fit_->setText(FitNote(fit.SourceRms, fit.UsedPoints, fit.DegreesOfFreedom));
    // A fit without a check, as from two points, can still be registered; the note above is the
    // only warning.
    register_->setEnabled(fit.Ok);
    // In the puck step there is something to take back even with no pair complete: the point just
    // clicked.
    remove_->setEnabled(!pairs.empty() || registration.CurrentStep() == DrawingRegistration::Step::Puck);
}

// The first refusal that applies is the one told: with no drawing open, the mouse and Start are
// not mentioned. The checks come before the search for an open dialog, so they hold for that one
// too.
void RegistrationDialog::Run(Session& session, QWidget* parent) {
    const char* refusal = nullptr;
    if (!session.Drawings().State().Open()) refusal = NoDrawing;
    else if (session.Drawings().MouseFrame()) refusal = MouseFrame;
    else if (!session.Running()) refusal = NotStarted;
    if (refusal) {
        session.Services().Dialogs.Message(refusal, Title);
        return;
    }
    if (openDialog) {
        openDialog->raise();
        openDialog->activateWindow();
        return;
    }
    openDialog = new RegistrationDialog(session, parent);
    // The points are clicked on the drawing: the dialog must not lie over it.
    if (parent) PlaceBesideWindow(openDialog, parent->window());
    // Shown without blocking, so that the main window can still take the clicks on the drawing.
    openDialog->show();
}

} // namespace kestrava
