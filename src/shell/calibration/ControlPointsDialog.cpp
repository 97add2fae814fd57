/*
 * Turns puck presses into rows of a control-point table, lets the user type real coordinates
 * beside them and, on OK, hands the chosen fit to the session's calibration. A press goes to
 * whichever tab is showing; on the coordinates tab it adds a row, redraws the grid and opens the
 * new X cell. An edit is written to table_ first, and Show then redraws the cells, summary and
 * warnings from it, with filling_ telling that redraw apart from the user's typing. Capture begins
 * at the end of the constructor and ends in accept or reject.
 */
#include "shell/calibration/ControlPointsDialog.h"

#include "core/session/Session.h"
#include "platform/Numbers.h"
#include "shell/widgets/DialogParts.h"
#include "shell/calibration/DistancePairsPage.h"
#include "shell/calibration/FitGridParts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kestrava {

using dialog_parts::NamedLabel;
using dialog_parts::Px;
using dialog_parts::Q;
using fit_grid::ReadOnly;

namespace {

// The order must match the header labels set in the constructor. ColumnCount stays last so that it
// equals the number of columns, here 9.
enum Column { ColUse, ColTabletX, ColTabletY, ColRealX, ColRealY, ColDx, ColDy, ColResidual, ColPaper, ColumnCount };

} // namespace

ControlPointsDialog::ControlPointsDialog(Session& session, QWidget* parent)
    : QDialog(parent), session_(session),
      // The accuracy the residuals are judged by: the tablet's, or with the mouse one screen pixel.
      // Coordinates are lengths: in metres while areas are in hectares.
      table_(session.Digitiser().Resolution, session.Cal().CoordinateUnit().UnitsPerMetre,
             session.PointAccuracyCounts() / session.Digitiser().Resolution,
             session.Cal().CoordinateUnit().UnitText),
      capture_(session.Reader(), session.Digitiser()) {
    setObjectName(QStringLiteral("DlgControlPoints"));
    setWindowTitle(QStringLiteral("Scale from Control Points"));
    setModal(false);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // Closing deletes the dialog, which also clears the QPointer in ShowControlPointsDialog, so
    // the next opening builds a new one with an empty table.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* coordinates = new QWidget(this);
    coordinates->setObjectName(QStringLiteral("PageCoordinates"));
    const QString unit = QString::fromUtf8(session.Cal().CoordinateUnit().UnitText);
    auto* intro = NamedLabel(coordinates, "LblControlIntro",
                             QStringLiteral("Press the puck (or click on the plan) on each point of known coordinates, "
                                            "then type its coordinates in ") +
                                 unit + QStringLiteral(". Untick a point to leave it out."),
                             true);
    grid_ = new QTableWidget(0, ColumnCount, coordinates);
    grid_->setObjectName(QStringLiteral("GrdControlPoints"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("Use"), QStringLiteral("Tablet X"), QStringLiteral("Tablet Y"),
                                      QStringLiteral("X (") + unit + QStringLiteral(")"),
                                      QStringLiteral("Y (") + unit + QStringLiteral(")"), QStringLiteral("dX"),
                                      QStringLiteral("dY"), QStringLiteral("Residual (") + unit + QStringLiteral(")"),
                                      QStringLiteral("Residual (mm)")});
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setAccessibleName(QStringLiteral("Control points"));
    // cellChanged fires for cells set by the program as well as for typing, so CellEdited has to
    // test filling_.
    connect(grid_, &QTableWidget::cellChanged, this, &ControlPointsDialog::CellEdited);
    summary_ = NamedLabel(coordinates, "LblFitSummary", QString(), true);
    warnings_ = fit_grid::WarningLabel(coordinates, "LblFitWarnings");
    remove_ = new QPushButton(QStringLiteral("&Remove Point"), coordinates);
    remove_->setObjectName(QStringLiteral("CmdRemovePoint"));
    connect(remove_, &QPushButton::clicked, this, &ControlPointsDialog::RemoveSelected);
    auto* pointsLayout = new QVBoxLayout(coordinates);
    pointsLayout->addWidget(intro);
    pointsLayout->addWidget(grid_, 1);
    pointsLayout->addWidget(summary_);
    pointsLayout->addWidget(warnings_);
    pointsLayout->addWidget(remove_, 0, Qt::AlignLeft);

    // The page keeps its own table, built from the same resolution, unit and accuracy as table_.
    // The accuracy is turned from counts into millimetres: at 40 counts per mm, 20 counts become
    // 20 / 40 = 0.5 mm.
    distances_ = new DistancePairsPage(session.Digitiser().Resolution, session.Cal().CoordinateUnit().UnitsPerMetre,
                                       session.PointAccuracyCounts() / session.Digitiser().Resolution,
                                       session.Cal().CoordinateUnit().UnitText, this);
    // Set only after the page is built; the page's own first Show runs without it and tests for
    // that.
    distances_->Changed = [this] { EnableOk(); };
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("TabFitKind"));
    pages_->addTab(coordinates, QStringLiteral("&Coordinates"));
    pages_->addTab(distances_, QStringLiteral("&Distances"));
    // Connected after both tabs are added, because adding the first tab already emits
    // currentChanged and ok_ does not exist yet. OK must be judged again on a tab change, since
    // each page has its own table.
    connect(pages_, &QTabWidget::currentChanged, this, [this] { EnableOk(); });

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("CmdOK"));
    connect(ok_, &QPushButton::clicked, this, &ControlPointsDialog::accept);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CmdCancel"));
    connect(cancel, &QPushButton::clicked, this, &ControlPointsDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_, 1);
    layout->addLayout(buttons);
    resize(Px(11000), Px(6600));

    // Presses are asked for last, when the grid and both pages exist for Pressed to use. The
    // callback holds this, so the ways out of the dialog call capture_.End.
    capture_.Begin([this](double x, double y) { Pressed(x, y); });
    Show();
}

ControlPointsDialog::~ControlPointsDialog() = default;

// Takes a press in tablet counts. The visible tab decides which table receives it, so switching
// tabs between presses sends them to different tables.
void ControlPointsDialog::Pressed(double x, double y) {
    if (pages_->currentWidget() == distances_) {
        distances_->Press(x, y);
        return;
    }
    // Show must run before the cell is opened: it creates the row and the X item that
    // setCurrentCell and editItem then use.
    table_.Add(x, y);
    Show();
    // The new point's coordinates are typed next.
    grid_->setCurrentCell(grid_->rowCount() - 1, ColRealX);
    grid_->editItem(grid_->item(grid_->rowCount() - 1, ColRealX));
}

// Passes a user's edit to table_ and redraws, since one changed point can alter the fit and so the
// residuals of the other rows. Edits made by Show itself are ignored; without that test each cell
// written would start another Show.
void ControlPointsDialog::CellEdited(int row, int column) {
    if (filling_) return;
    if (column == ColUse) {
        table_.SetUsed(row, grid_->item(row, ColUse)->checkState() == Qt::Checked);
    } else if (column == ColRealX || column == ColRealY) {
        // Both texts are sent whichever of the two was edited, so the table sees the pair
        // together. After typing X in a new row, for instance, it gets that X and an empty Y.
        table_.SetReal(row, grid_->item(row, ColRealX)->text().toStdString(),
                       grid_->item(row, ColRealY)->text().toStdString());
    } else {
        return;
    }
    Show();
}

void ControlPointsDialog::RemoveSelected() {
    const int row = grid_->currentRow();
    // currentRow is -1 when no cell is current.
    if (row < 0) return;
    table_.Remove(row);
    Show();
}

// Redraws everything from table_ and must follow each change to it. setItem deletes the item it
// replaces, so pointers to cells must not be kept across a call.
void ControlPointsDialog::Show() {
    filling_ = true;
    const auto& rows = table_.Rows();
    grid_->setRowCount(static_cast<int>(rows.size()));
    const int worst = table_.WorstRow();
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const auto& r = rows[static_cast<std::size_t>(i)];
        grid_->setItem(i, ColUse, fit_grid::UseTick(r.Used));
        grid_->setItem(i, ColTabletX, ReadOnly(Q(numbers::Fixed1(r.Counts.X))));
        grid_->setItem(i, ColTabletY, ReadOnly(Q(numbers::Fixed1(r.Counts.Y))));
        // Typed text stays as typed while it is being edited.
        for (int c : {ColRealX, ColRealY}) {
            // These two items are reused rather than replaced, and their text is written only once
            // the table holds a real point. A half-typed pair therefore survives the redraw.
            QTableWidgetItem* item = grid_->item(i, c);
            if (!item) grid_->setItem(i, c, item = new QTableWidgetItem);
            if (r.Real) item->setText(Q(numbers::General(c == ColRealX ? r.Real->X : r.Real->Y)));
        }
        // Null when the row has no residual; its four residual cells are then left blank instead
        // of showing zeros.
        const FitResidual* res = table_.Residual(i);
        const auto number = [&](double v) { return res ? Q(numbers::Fixed(v, 3)) : QString(); };
        grid_->setItem(i, ColDx, ReadOnly(number(res ? res->Dx : 0)));
        grid_->setItem(i, ColDy, ReadOnly(number(res ? res->Dy : 0)));
        grid_->setItem(i, ColResidual, ReadOnly(number(res ? res->Length : 0)));
        QString paper = number(res ? table_.PaperMm(*res) : 0);
        // The worst row is marked and made bold only when the fit has a check; otherwise
        // WorstRow's answer is not shown.
        if (i == worst && table_.Fit().HasCheck()) paper += QStringLiteral("  worst");
        grid_->setItem(i, ColPaper, ReadOnly(paper));
        fit_grid::SetRowBold(grid_, i, i == worst && table_.Fit().HasCheck());
    }
    // Cleared only after the last cell is written. If it stayed set, CellEdited would drop what
    // the user types from then on.
    filling_ = false;
    summary_->setText(fit_grid::JoinLines(table_.Summary()));
    fit_grid::ShowLines(warnings_, table_.Warnings());
    remove_->setEnabled(!rows.empty());
    EnableOk();
}

bool ControlPointsDialog::ByDistances() const { return pages_ && pages_->currentWidget() == distances_; }

// Asks the table behind the visible tab, so a good fit on one page does not enable OK for the
// other. The null tests let it be called while the constructor is still building widgets.
void ControlPointsDialog::EnableOk() {
    if (ok_) ok_->setEnabled(ByDistances() ? distances_->Table().CanAccept() : table_.CanAccept());
}

// Only the visible tab's pairs are used, converted to metres by their table. The calibration is
// touched here and nowhere else in the dialog, so points can be added and removed freely until OK.
void ControlPointsDialog::accept() {
    capture_.End();
    const bool used = ByDistances() ? session_.Cal().UseDistanceFit(distances_->Table().PairsInMetres())
                                    : session_.Cal().UseFit(table_.PairsInMetres());
    if (!used) return;
    // Reached only when the calibration took the fit, so the session is not told of a scale that
    // was refused.
    session_.ScaleChosen(ScaleOrigin::Fit);
    QDialog::accept();
}

// Escape and the window's close button also arrive here through QDialog, so capture ends for them
// too.
void ControlPointsDialog::reject() {
    capture_.End();
    QDialog::reject();
}

// The QPointer becomes null when the dialog deletes itself, so a non-null value means one is still
// open. That one is brought forward with its points kept, even if measuring has stopped since.
void ShowControlPointsDialog(Session& session, QWidget* parent) {
    static QPointer<ControlPointsDialog> open;
    if (open) {
        open->raise();
        open->activateWindow();
        return;
    }
    if (!session.Running()) {
        session.Services().Dialogs.Message(
            "You must start communications with the digitiser before placing control points", "START not pressed");
        return;
    }
    open = new ControlPointsDialog(session, parent);
    open->show();
}

} // namespace kestrava
