/*
 * Shows the session's sheet totals in a table and turns a row selection into a change of sheet.
 * Listeners on the figures, the sheets and the display model lead to Changed, which marks the
 * table stale and rebuilds it only if visible; Shown catches up later. Two flags break the loops:
 * filling_ mutes selection signals during a rebuild, and showing_ holds rebuilds back while a
 * chosen sheet is being put in force.
 */
#include "shell/sheets/SheetsWindow.h"

#include "core/session/Session.h"
#include "core/sheets/SheetTotals.h"

#include <QTableWidget>
#include <QVBoxLayout>

namespace kestrava {

namespace {
constexpr QSize DefaultSize{640, 220};
// The job's total, under the sheets: no sheet to show.
constexpr int JobRow = -1;
} // namespace

SheetsWindow::SheetsWindow(Session& session, QWidget* mainWindow) : ListWindow(mainWindow), session_(session) {
    setObjectName(QStringLiteral("FrmSheets"));
    setWindowTitle(QStringLiteral("Sheets"));
    auto* column = new QVBoxLayout(this);
    table_ = MakeTable(this, QStringLiteral("TblSheets"), QStringLiteral("Sheets"));
    column->addWidget(table_, 1);
    resize(DefaultSize);

    connect(table_, &QTableWidget::itemSelectionChanged, this, [this] { SelectionChanged(); });
    figuresListening_ = session_.Figures().Listen([this] { Changed(); });
    sheetsListening_ = session_.ListenToSheets([this] { Changed(); });
    // A change of units (its menu mark is set once the units are in force) or of the histories under
    // their new headers: the totals follow.
    subscription_ = session_.Model().Subscribe([this](const std::string& name, DisplayModel::Field field) {
        if ((field == DisplayModel::Field::Text && name == "TxtLHist") ||
            (field == DisplayModel::Field::Checked && name.rfind("MnuUnits1_", 0) == 0))
            Changed();
    });
}

// The three callbacks capture this window, so they must be withdrawn before it is gone.
SheetsWindow::~SheetsWindow() {
    session_.Figures().Unlisten(figuresListening_);
    session_.UnlistenToSheets(sheetsListening_);
    session_.Model().Unsubscribe(subscription_);
}

void SheetsWindow::Changed() {
    stale_ = true;
    // During showing_ only the stale mark is set; SelectionChanged refreshes once ShowSheet has
    // returned.
    if (isVisible() && !showing_) Refresh();
}

void SheetsWindow::Refresh() {
    stale_ = false;
    // Clearing the table and selecting the shown row both change the selection; without this flag
    // they would come back as a user's choice.
    filling_ = true;
    const TableUnits units = session_.FigureUnits();
    const SheetTotals totals = TotalsBySheet(session_.Sheets(), session_.Figures().Figures(), units);
    const QStringList titles{QStringLiteral("File"),
                             QStringLiteral("Page"),
                             QStringLiteral("Scale"),
                             QStringLiteral("Figures"),
                             QStringLiteral("Length (%1)").arg(QString::fromStdString(units.Length)),
                             QStringLiteral("Area (%1)").arg(QString::fromStdString(units.Area))};
    table_->clear();
    table_->setColumnCount(static_cast<int>(titles.size()));
    // One more row for the job: three sheets take rows 0 to 2 and the total takes row 3.
    table_->setRowCount(static_cast<int>(totals.Sheets.size()) + 1);
    table_->setHorizontalHeaderLabels(titles);
    auto fill = [&](int row, const SheetTotal& t, const QString& file) {
        const QString cells[] = {file,
                                 QString::fromStdString(t.Page),
                                 QString::fromStdString(t.Scale),
                                 QString::number(t.Figures),
                                 QString::fromStdString(ShownTotal(t.Length)),
                                 QString::fromStdString(ShownTotal(t.Area))};
        for (int c = 0; c < static_cast<int>(std::size(cells)); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // Columns from 3 on hold numbers: figures, length and area.
            if (c >= 3) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Each cell carries its sheet index, which SelectionChanged reads back from column 0.
            item->setData(Qt::UserRole, t.Index);
            if (t.Index == JobRow) {
                // Enabled but not selectable, so the total can't become the selected row.
                item->setFlags(Qt::ItemIsEnabled);
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
            }
            table_->setItem(row, c, item);
        }
    };
    int shownRow = -1;
    for (const SheetTotal& t : totals.Sheets) {
        QString file = QString::fromStdString(t.File);
        if (t.Missing) file += QStringLiteral(" (missing)");
        // The sheet's index doubles as its row, so the indices must run from 0 without gaps.
        fill(t.Index, t, file);
        if (t.Shown) shownRow = t.Index;
    }
    fill(static_cast<int>(totals.Sheets.size()), totals.Job, QStringLiteral("Job"));
    table_->resizeColumnsToContents();
    // With no sheet shown, no row is selected.
    if (shownRow >= 0) table_->selectRow(shownRow);
    filling_ = false;
}

void SheetsWindow::SelectionChanged() {
    if (filling_) return;
    const auto rows = table_->selectionModel()->selectedRows();
    const int index = rows.isEmpty() ? JobRow : table_->item(rows.first().row(), 0)->data(Qt::UserRole).toInt();
    // Choosing the sheet already in force does nothing, which also avoids a needless rebuild.
    if (index == session_.Sheets().CurrentIndex()) return;
    // A click beside the sheets (the job's row, below the rows) leaves the shown sheet selected.
    if (index == JobRow) {
        Refresh();
        return;
    }
    showing_ = true;
    session_.ShowSheet(index);
    showing_ = false;
    // Shown, or refused while a figure is being traced: the selection goes back to the sheet in force.
    Refresh();
}

void SheetsWindow::Shown() {
    // stale_ starts true, so the first showing fills the table.
    if (stale_) Refresh();
}

} // namespace kestrava
