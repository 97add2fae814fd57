/*
 * Collects pairs of presses, each with a typed distance, and shows how well they fit. Press and
 * CellEdited change table_ and then call Show, which redraws the grid and texts from it and
 * finally runs Changed so that the owner can judge its OK button again. A row can exist with only
 * its first end, and it takes a distance only once the second is there. filling_ is set during a
 * redraw so that the cells written then are not taken for the user's edits.
 */
#include "shell/calibration/DistancePairsPage.h"

#include "platform/Numbers.h"
#include "shell/widgets/DialogParts.h"
#include "shell/calibration/FitGridParts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kestrava {

using dialog_parts::NamedLabel;
using dialog_parts::Q;
using fit_grid::ReadOnly;

namespace {

// Same order as the header labels below; ColumnCount comes last and so equals the 8 columns.
enum Column { ColUse, ColFirstX, ColFirstY, ColSecondX, ColSecondY, ColDistance, ColResidual, ColPaper, ColumnCount };

} // namespace

DistancePairsPage::DistancePairsPage(double countsPerMm, double unitsPerMetre, double accuracyMm,
                                     const std::string& unitText, QWidget* parent)
    : QWidget(parent), table_(countsPerMm, unitsPerMetre, accuracyMm, unitText) {
    setObjectName(QStringLiteral("PageDistances"));
    auto* intro = NamedLabel(this, "LblDistanceIntro",
                             QStringLiteral("Press the two ends of each known distance, then type the distance in ") +
                                 Q(unitText) + QStringLiteral(". Untick a pair to leave it out."),
                             true);
    const QString unit = Q(unitText);
    grid_ = new QTableWidget(0, ColumnCount, this);
    grid_->setObjectName(QStringLiteral("GrdDistances"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("Use"), QStringLiteral("From X"), QStringLiteral("From Y"),
                                      QStringLiteral("To X"), QStringLiteral("To Y"),
                                      QStringLiteral("Distance (") + unit + QStringLiteral(")"),
                                      QStringLiteral("Residual (") + unit + QStringLiteral(")"),
                                      QStringLiteral("Residual (mm)")});
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setAccessibleName(QStringLiteral("Distances"));
    // Also raised when the program sets an item, its flags or its font, which is why CellEdited
    // tests filling_.
    connect(grid_, &QTableWidget::cellChanged, this, &DistancePairsPage::CellEdited);
    summary_ = NamedLabel(this, "LblDistanceSummary", QString(), true);
    warnings_ = fit_grid::WarningLabel(this, "LblDistanceWarnings");
    remove_ = new QPushButton(QStringLiteral("&Remove Pair"), this);
    remove_->setObjectName(QStringLiteral("CmdRemovePair"));
    connect(remove_, &QPushButton::clicked, this, [this] {
        table_.Remove(grid_->currentRow());
        Show();
    });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(remove_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(grid_, 1);
    layout->addWidget(summary_);
    layout->addWidget(warnings_);
    layout->addLayout(buttons);
    // Sets the texts and button for an empty table. Changed is not assigned yet at this point, so
    // Show must cope with it being empty.
    Show();
}

// Adds one end in tablet counts. After the first press of a pair the last row has blank To cells
// and the cursor stays where it is; after the second, the distance cell opens for typing.
void DistancePairsPage::Press(double x, double y) {
    table_.Press(x, y);
    Show();
    const int row = grid_->rowCount() - 1;
    // Second tells whether this press completed the pair. The row and its distance item exist by
    // now because Show has just run.
    if (table_.Rows().back().Second) {
        grid_->setCurrentCell(row, ColDistance);
        grid_->editItem(grid_->item(row, ColDistance));
    }
}

// Stores a changed tick or distance and redraws the whole grid, since a change to one pair can
// move the residuals of others. The remaining columns are read-only, and changes there are
// ignored.
void DistancePairsPage::CellEdited(int row, int column) {
    if (filling_) return;
    if (column == ColUse) table_.SetUsed(row, grid_->item(row, ColUse)->checkState() == Qt::Checked);
    else if (column == ColDistance) table_.SetDistance(row, grid_->item(row, ColDistance)->text().toStdString());
    else return;
    Show();
}

// Must follow each change to table_. Most cells get new items, and setItem deletes the old ones;
// the distance item is kept because it may hold text the table has no number for.
void DistancePairsPage::Show() {
    filling_ = true;
    const auto& rows = table_.Rows();
    grid_->setRowCount(static_cast<int>(rows.size()));
    // Without a check in the fit, worst is -1, which equals no row index, so no row is marked or
    // made bold.
    const int worst = table_.Fit().HasCheck() ? table_.WorstRow() : -1;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const DistanceRow& r = rows[static_cast<std::size_t>(i)];
        grid_->setItem(i, ColUse, fit_grid::UseTick(r.Used));
        grid_->setItem(i, ColFirstX, ReadOnly(Q(numbers::Fixed1(r.First.X))));
        grid_->setItem(i, ColFirstY, ReadOnly(Q(numbers::Fixed1(r.First.Y))));
        grid_->setItem(i, ColSecondX, ReadOnly(r.Second ? Q(numbers::Fixed1(r.Second->X)) : QString()));
        grid_->setItem(i, ColSecondY, ReadOnly(r.Second ? Q(numbers::Fixed1(r.Second->Y)) : QString()));
        QTableWidgetItem* distance = grid_->item(i, ColDistance);
        if (!distance) grid_->setItem(i, ColDistance, distance = new QTableWidgetItem);
        // A pair still waiting for its second press takes no distance yet.
        distance->setFlags(r.Second ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                                    : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        // An unset distance leaves the cell's text alone, so the redraw does not wipe out what was
        // typed there.
        if (r.Distance) distance->setText(Q(numbers::General(*r.Distance)));
        // Empty when the pair has no residual; both residual cells are then blank, so that a
        // missing value is not mistaken for a perfect fit of 0.000.
        const std::optional<double> residual = table_.Residual(i);
        grid_->setItem(i, ColResidual, ReadOnly(residual ? Q(numbers::Fixed(*residual, 3)) : QString()));
        QString paper = residual ? Q(numbers::Fixed(table_.PaperMm(*residual), 3)) : QString();
        if (i == worst) paper += QStringLiteral("  worst");
        grid_->setItem(i, ColPaper, ReadOnly(paper));
        fit_grid::SetRowBold(grid_, i, i == worst);
    }
    // Has to come after the last cell, font and flag change, since each of them can raise
    // cellChanged.
    filling_ = false;
    summary_->setText(fit_grid::JoinLines(table_.Summary()));
    fit_grid::ShowLines(warnings_, table_.Warnings());
    remove_->setEnabled(!rows.empty());
    // Called last, when table and grid agree, so the listener can ask Table() at once.
    if (Changed) Changed();
}

} // namespace kestrava
