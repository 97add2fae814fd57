#pragma once
#include <QString>

#include <string>
#include <vector>

class QLabel;
class QTableWidget;
class QTableWidgetItem;
class QWidget;

// Pieces the two pages of the control-point dialog share: read-only cells, the Use tick, the worst
// row in bold, the summary and warning lines.
namespace kestrava::fit_grid {

QTableWidgetItem* ReadOnly(const QString& text);
QTableWidgetItem* UseTick(bool used);
void SetRowBold(QTableWidget* grid, int row, bool bold);
QString JoinLines(const std::vector<std::string>& lines);
// A word-wrapped label in dark red, for what to mistrust; hidden while it has nothing to say.
QLabel* WarningLabel(QWidget* parent, const char* name);
void ShowLines(QLabel* label, const std::vector<std::string>& lines);

} // namespace kestrava::fit_grid
