#include "shell/takeoff/FiguresWindow.h"

#include "core/figures/Cutouts.h"
#include "core/figures/FigureTable.h"
#include "core/session/Session.h"

#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include <string_view>

namespace kestrava {

namespace {
// A marked row: pale yellow behind it, the check column says why.
const QColor MarkedRow(255, 255, 224);
constexpr QSize DefaultSize{760, 300};
} // namespace

FiguresWindow::FiguresWindow(Session& session, QWidget* mainWindow) : ListWindow(mainWindow), session_(session) {
    setObjectName(QStringLiteral("FrmFigures"));
    setWindowTitle(QStringLiteral("Figures"));
    auto* column = new QVBoxLayout(this);
    table_ = MakeTable(this, QStringLiteral("TblFigures"), QString());
    column->addWidget(table_, 1);
    delete_ = new QPushButton(QStringLiteral("&Delete Figure"), this);
    delete_->setObjectName(QStringLiteral("CmdDeleteFigure"));
    delete_->setEnabled(false);
    column->addWidget(delete_, 0, Qt::AlignRight);
    resize(DefaultSize);

    connect(table_, &QTableWidget::itemSelectionChanged, this, [this] { SelectionChanged(); });
    connect(delete_, &QPushButton::clicked, this, [this] { session_.Command("MnuDeleteFigure"); });
    // The menu's Delete belongs to the main window; here the key works on the list itself.
    auto* deleteKey = new QShortcut(QKeySequence::Delete, table_);
    connect(deleteKey, &QShortcut::activated, this, [this] { session_.Command("MnuDeleteFigure"); });
    listening_ = session_.Figures().Listen([this] { Refresh(); });
    // The first drawing brings the Sheet column; a sheet closed may take it away.
    sheetsListening_ = session_.ListenToSheets([this] { Refresh(); });
    // A change of units starts the histories again under their new headers; the list follows.
    subscription_ = session_.Model().Subscribe([this](const std::string& name, DisplayModel::Field field) {
        if (field == DisplayModel::Field::Text && name == "TxtLHist") Refresh();
    });
    Refresh();
}

FiguresWindow::~FiguresWindow() {
    session_.Figures().Unlisten(listening_);
    session_.UnlistenToSheets(sheetsListening_);
    session_.Model().Unsubscribe(subscription_);
}

void FiguresWindow::Refresh() {
    filling_ = true;
    const TableUnits units = session_.FigureUnits();
    const FigureSheets sheets = session_.FigureSheetNames();
    const FigureItems items = session_.FigureItemNames();
    const auto& figures = session_.Figures().Figures();
    const bool deductions = AnyCutouts(figures);
    const bool counts = AnyCounts(figures);
    const auto columns = FigureColumns(units, sheets, items, deductions, counts);
    QStringList titles;
    for (const auto& c : columns) titles << QString::fromStdString(ShownTitle(c));
    if (SameRows(titles)) {
        // The same figures under the same columns (a corner dragged, an item renamed): only the cells
        // that changed are written, of the one figure that changed when the book says which, so that a
        // long list keeps up with a drag.
        const int changed = session_.Figures().ChangedLetter();
        for (int r = 0; r < static_cast<int>(figures.size()); ++r) {
            const Figure& f = figures[static_cast<std::size_t>(r)];
            if (changed == 0 || f.Letter == changed) UpdateRow(r, FigureRow(f, units, sheets, items, deductions, counts));
        }
        ShowSelected();
        filling_ = false;
        return;
    }
    table_->clear();
    table_->setColumnCount(static_cast<int>(columns.size()));
    table_->setRowCount(static_cast<int>(figures.size()));
    table_->setHorizontalHeaderLabels(titles);
    int selectedRow = -1;
    for (int r = 0; r < static_cast<int>(figures.size()); ++r) {
        const Figure& f = figures[static_cast<std::size_t>(r)];
        const auto cells = FigureRow(f, units, sheets, items, deductions, counts);
        for (int c = 0; c < static_cast<int>(cells.size()); ++c) {
            auto* item = new QTableWidgetItem(QString::fromStdString(ShownCell(cells[static_cast<std::size_t>(c)])));
            if (cells[static_cast<std::size_t>(c)].IsNumber) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (!f.Issues.empty()) item->setBackground(MarkedRow);
            item->setData(Qt::UserRole, f.Letter);
            table_->setItem(r, c, item);
        }
        if (f.Letter == session_.SelectedFigure()) selectedRow = r;
    }
    table_->resizeColumnsToContents();
    if (selectedRow >= 0) table_->selectRow(selectedRow);
    filling_ = false;
    SelectionChanged();
}

bool FiguresWindow::SameRows(const QStringList& titles) const {
    const auto& figures = session_.Figures().Figures();
    if (table_->columnCount() != titles.size() || table_->rowCount() != static_cast<int>(figures.size())) return false;
    for (int c = 0; c < titles.size(); ++c)
        if (!table_->horizontalHeaderItem(c) || table_->horizontalHeaderItem(c)->text() != titles[c]) return false;
    for (int r = 0; r < table_->rowCount(); ++r) {
        const QTableWidgetItem* first = table_->item(r, 0);
        if (!first || first->data(Qt::UserRole).toInt() != figures[static_cast<std::size_t>(r)].Letter) return false;
    }
    return true;
}

void FiguresWindow::ShowSelected() {
    // The figure selected on the plan is the one selected here.
    const int letter = session_.SelectedFigure();
    const auto rows = table_->selectionModel()->selectedRows();
    const int shown = rows.isEmpty() ? 0 : table_->item(rows.first().row(), 0)->data(Qt::UserRole).toInt();
    if (shown == letter) return;
    table_->clearSelection();
    for (int r = 0; r < table_->rowCount(); ++r)
        if (table_->item(r, 0)->data(Qt::UserRole).toInt() == letter) table_->selectRow(r);
    delete_->setEnabled(letter != 0);
}

void FiguresWindow::UpdateRow(int row, const std::vector<FigureCell>& cells) {
    const bool marked = !session_.Figures().Figures()[static_cast<std::size_t>(row)].Issues.empty();
    for (int c = 0; c < static_cast<int>(cells.size()) && c < table_->columnCount(); ++c) {
        QTableWidgetItem* item = table_->item(row, c);
        const QString text = QString::fromStdString(ShownCell(cells[static_cast<std::size_t>(c)]));
        if (item->text() != text) {
            item->setText(text);
            // A longer number widens its column; a column never narrows under the user's eyes.
            const int width = table_->sizeHintForIndex(table_->model()->index(row, c)).width();
            if (width > table_->columnWidth(c)) table_->setColumnWidth(c, width);
        }
        if ((item->background().color() == MarkedRow) != marked) item->setBackground(marked ? QBrush(MarkedRow) : QBrush());
    }
}

void FiguresWindow::SelectionChanged() {
    if (filling_) return;
    const auto rows = table_->selectionModel()->selectedRows();
    const int letter = rows.isEmpty() ? 0 : table_->item(rows.first().row(), 0)->data(Qt::UserRole).toInt();
    delete_->setEnabled(letter != 0);
    session_.SelectFigure(letter);
}

} // namespace kestrava
