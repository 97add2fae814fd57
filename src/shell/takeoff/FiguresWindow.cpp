#include "shell/takeoff/FiguresWindow.h"

#include "core/figures/Cutouts.h"
#include "core/figures/FigureTable.h"
#include "core/session/Session.h"

#include <QHeaderView>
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

FiguresWindow::FiguresWindow(Session& session, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool), session_(session) {
    setObjectName(QStringLiteral("FrmFigures"));
    setWindowTitle(QStringLiteral("Figures"));
    auto* column = new QVBoxLayout(this);
    table_ = new QTableWidget(this);
    table_->setObjectName(QStringLiteral("TblFigures"));
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->setVisible(false);
    table_->horizontalHeader()->setStretchLastSection(true);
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
    table_->clear();
    table_->setColumnCount(static_cast<int>(columns.size()));
    table_->setRowCount(static_cast<int>(figures.size()));
    QStringList titles;
    for (const auto& c : columns) titles << QString::fromStdString(ShownTitle(c));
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

void FiguresWindow::SelectionChanged() {
    if (filling_) return;
    const auto rows = table_->selectionModel()->selectedRows();
    const int letter = rows.isEmpty() ? 0 : table_->item(rows.first().row(), 0)->data(Qt::UserRole).toInt();
    delete_->setEnabled(letter != 0);
    session_.SelectFigure(letter);
}

void FiguresWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    emit VisibilityChanged(true);
}

void FiguresWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    emit VisibilityChanged(false);
}

} // namespace kestrava
