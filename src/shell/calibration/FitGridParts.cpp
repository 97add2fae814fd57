/*
 * Makes the cells, labels and joined texts shared by the two grids of the scale-fitting dialog.
 * The item makers return new items without an owner, which the caller passes to
 * QTableWidget::setItem to own.
 */
#include "shell/calibration/FitGridParts.h"

#include "shell/widgets/DialogParts.h"

#include <QLabel>
#include <QStringList>
#include <QTableWidget>

namespace kestrava::fit_grid {

QTableWidgetItem* ReadOnly(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    // Leaving out ItemIsEditable blocks typing, while the cell can still be selected with its row.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

QTableWidgetItem* UseTick(bool used) {
    auto* item = ReadOnly(QString());
    // Replaces the flags from ReadOnly, adding the one that lets the user click the tick.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    item->setCheckState(used ? Qt::Checked : Qt::Unchecked);
    return item;
}

// Clears bold as well as setting it, because items reused between redraws keep their old font.
// Setting a font raises cellChanged, so call this while the grid's owner ignores that signal.
// Cells without an item are skipped.
void SetRowBold(QTableWidget* grid, int row, bool bold) {
    for (int c = 0; c < grid->columnCount(); ++c)
        if (QTableWidgetItem* item = grid->item(row, c)) {
            QFont font = item->font();
            font.setBold(bold);
            item->setFont(font);
        }
}

QString JoinLines(const std::vector<std::string>& lines) {
    QStringList list;
    for (const auto& l : lines) list << QString::fromStdString(l);
    return list.join(QLatin1Char('\n'));
}

QLabel* WarningLabel(QWidget* parent, const char* name) {
    QLabel* label = dialog_parts::NamedLabel(parent, name, QString(), true);
    QPalette red = label->palette();
    red.setColor(QPalette::WindowText, QColor(160, 0, 0));
    label->setPalette(red);
    return label;
}

// Hides the label when there are no lines, so that it takes no room in the layout.
void ShowLines(QLabel* label, const std::vector<std::string>& lines) {
    label->setText(JoinLines(lines));
    label->setVisible(!lines.empty());
}

} // namespace kestrava::fit_grid
