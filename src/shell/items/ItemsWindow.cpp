/*
 * Shows the session's items with their totals in one table, and the totals by sheet and group in a
 * second one below. Changes to figures, items, sheets or units all lead to Changed, which marks
 * the tables stale and rebuilds them at once only if the window is visible; otherwise Shown
 * catches up. Refresh rebuilds both tables from scratch out of the session's data. Selecting a row
 * in the upper table makes its item the current one, and filling_ keeps a rebuild from doing the
 * same.
 */
#include "shell/items/ItemsWindow.h"

#include "core/items/ItemTotals.h"
#include "core/session/Session.h"
#include "shell/items/ItemSwatch.h"

#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include <locale>
#include <sstream>

namespace kestrava {

namespace {

constexpr QSize DefaultSize{720, 360};

std::string UnitOf(ItemKind kind, const TableUnits& units) {
    switch (kind) {
    case ItemKind::Area: return units.Area;
    case ItemKind::Length: return units.Length;
    // A count has no unit, and Refresh then leaves out the space before it as well.
    case ItemKind::Count: return "";
    }
    return "";
}

QString HeightText(const Item& item) {
    // Items of another kind show an empty cell, as does a length item without a height.
    if (item.Kind != ItemKind::Length || !item.HeightMetres) return {};
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << *item.HeightMetres << " m";
    return QString::fromStdString(out.str());
}

} // namespace

ItemsWindow::ItemsWindow(Session& session, QWidget* mainWindow) : ListWindow(mainWindow), session_(session) {
    setObjectName(QStringLiteral("FrmItems"));
    setWindowTitle(QStringLiteral("Items"));
    auto* column = new QVBoxLayout(this);
    table_ = MakeTable(this, QStringLiteral("TblItems"), QStringLiteral("Items"));
    totals_ = MakeTable(this, QStringLiteral("TblItemTotals"), QStringLiteral("Item totals"));
    // The lower table only reports; a selection there would have no meaning.
    totals_->setSelectionMode(QAbstractItemView::NoSelection);
    column->addWidget(table_, 3);
    column->addWidget(new QLabel(QStringLiteral("Totals by sheet and group"), this));
    column->addWidget(totals_, 2);
    resize(DefaultSize);

    // The listeners registered from here on capture this, so each returned number is kept for the
    // destructor to unregister.
    connect(table_, &QTableWidget::itemSelectionChanged, this, [this] { SelectionChanged(); });
    figuresListening_ = session_.Figures().Listen([this] { Changed(); });
    itemsListening_ = session_.ListenToItems([this] { Changed(); });
    sheetsListening_ = session_.ListenToSheets([this] { Changed(); });
    subscription_ = session_.Model().Subscribe([this](const std::string& name, DisplayModel::Field field) {
        // Matches by prefix: a changed check mark on an item whose name starts with "MnuUnits1_"
        // changes the units the totals are shown in.
        if (field == DisplayModel::Field::Checked && name.rfind("MnuUnits1_", 0) == 0) Changed();
    });
}

ItemsWindow::~ItemsWindow() {
    session_.Figures().Unlisten(figuresListening_);
    session_.UnlistenToItems(itemsListening_);
    session_.UnlistenToSheets(sheetsListening_);
    session_.Model().Unsubscribe(subscription_);
}

void ItemsWindow::Changed() {
    // Marked before the visibility test, so any number of changes to a hidden window cost one
    // rebuild when it is next shown.
    stale_ = true;
    if (isVisible()) Refresh();
}

void ItemsWindow::Refresh() {
    stale_ = false;
    // Rebuilding and selectRow change the selection and would otherwise reach SelectionChanged as
    // if the user had clicked.
    filling_ = true;
    const TableUnits units = session_.FigureUnits();
    const std::vector<Item>& items = session_.Items().Items();
    const std::vector<Figure>& figures = session_.Figures().Figures();
    // Read by row below, so the totals must come one per item and in the items' order.
    const std::vector<ItemTotal> totals = ItemTotals(items, figures, units);

    const QStringList titles{QStringLiteral("Name"),   QStringLiteral("Kind"),    QStringLiteral("Colour"),
                             QStringLiteral("Group"),  QStringLiteral("Height"),  QStringLiteral("Figures"),
                             QStringLiteral("Total")};
    // Removes the header texts along with the cells, so the titles have to be set again
    // afterwards.
    table_->clear();
    table_->setColumnCount(static_cast<int>(titles.size()));
    table_->setRowCount(static_cast<int>(items.size()));
    table_->setHorizontalHeaderLabels(titles);
    int currentRow = -1;
    for (int row = 0; row < static_cast<int>(items.size()); ++row) {
        const Item& item = items[row];
        const ItemSum& sum = totals[row].Job;
        QString total = QString::fromStdString(
            ShownCell({true, "", sum.Quantity, item.Kind == ItemKind::Count ? 0 : 1}));
        const std::string unit = UnitOf(item.Kind, units);
        if (!unit.empty()) total += QStringLiteral(" ") + QString::fromStdString(unit);
        // The wall area is optional; where there is one it follows the total in the same cell,
        // with the area unit.
        if (sum.WallArea)
            total += QStringLiteral(", wall %1 %2")
                         .arg(QString::fromStdString(ShownCell({true, "", *sum.WallArea, 1})),
                              QString::fromStdString(units.Area));
        // The cells must keep the order of the titles above. The column numbers below rely on it
        // too: 2 is the colour, and 4 to 6 are height, figures and total.
        const QString cells[] = {QString::fromStdString(item.Name), QString::fromLatin1(ItemKindName(item.Kind)),
                                 QString::asprintf("#%02X%02X%02X", item.Colour.R, item.Colour.G, item.Colour.B),
                                 QString::fromStdString(item.Group), HeightText(item),
                                 QString::number(sum.Figures), total};
        for (int c = 0; c < static_cast<int>(std::size(cells)); ++c) {
            auto* cell = new QTableWidgetItem(cells[c]);
            // The Id travels with the cell, so SelectionChanged finds the item without relying on
            // the row number matching the list.
            cell->setData(Qt::UserRole, item.Id);
            if (c == 2) cell->setIcon(ItemSwatch(item.Colour));
            if (c >= 4) cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table_->setItem(row, c, cell);
        }
        if (item.Id == session_.Items().Current()) currentRow = row;
    }
    table_->resizeColumnsToContents();
    // Restores the highlight from the session's current item, since the rebuild has discarded the
    // old selection.
    if (currentRow >= 0) table_->selectRow(currentRow);
    else table_->clearSelection();

    // This table's columns and rows both come from the computed result, so its shape may differ
    // from one refresh to the next.
    const ItemTable byParts = ItemTotalsTable(items, figures, units, session_.FigureSheetNames());
    totals_->clear();
    totals_->setColumnCount(static_cast<int>(byParts.Columns.size()));
    totals_->setRowCount(static_cast<int>(byParts.Rows.size()));
    QStringList partTitles;
    for (const FigureColumn& c : byParts.Columns) partTitles << QString::fromStdString(ShownTitle(c));
    totals_->setHorizontalHeaderLabels(partTitles);
    for (int row = 0; row < static_cast<int>(byParts.Rows.size()); ++row)
        for (int c = 0; c < static_cast<int>(byParts.Rows[row].size()); ++c) {
            const FigureCell& cell = byParts.Rows[row][c];
            auto* shown = new QTableWidgetItem(QString::fromStdString(ShownCell(cell)));
            // Numbers are aligned right so that their digits line up; texts keep the default
            // alignment.
            if (cell.IsNumber) shown->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            totals_->setItem(row, c, shown);
        }
    totals_->resizeColumnsToContents();
    // Cleared only after the last change to the tables, so that the user's clicks count again.
    filling_ = false;
}

void ItemsWindow::SelectionChanged() {
    if (filling_) return;
    const auto rows = table_->selectionModel()->selectedRows();
    // An empty selection gives 0 and leaves the current item as it is. The Id is copied out before
    // ChooseItem, because a refresh set off by that call replaces the cells.
    const int id = rows.isEmpty() ? 0 : table_->item(rows.first().row(), 0)->data(Qt::UserRole).toInt();
    // Selecting the item that is already current does nothing, which spares the session a needless
    // change.
    if (id != 0 && id != session_.Items().Current()) session_.ChooseItem(id);
}

void ItemsWindow::Shown() {
    // If nothing changed while the window was hidden, the tables are still right and are kept.
    if (stale_) Refresh();
}

} // namespace kestrava
