#pragma once
#include "core/figures/FigureTable.h"
#include "shell/widgets/ListWindow.h"

#include <QStringList>

#include <vector>

class QPushButton;
class QTableWidget;

namespace kestrava {

class Session;

// FrmFigures (Window > Figures): one row per finished figure from the figures table, rows with a
// closing-check issue marked; the selected row is highlighted on the plan, and Delete Figure (the
// button, the Delete key, Edit > Delete Figure) removes it.
class FiguresWindow : public ListWindow {
    Q_OBJECT
public:
    FiguresWindow(Session& session, QWidget* mainWindow);
    ~FiguresWindow() override;

    // Fills the table again from the session's figures, keeping the selection where it can.
    void Refresh();
    QTableWidget& Table() const { return *table_; }

private:
    void SelectionChanged();
    // The table holds a row for each figure, in order, under these titles.
    bool SameRows(const QStringList& titles) const;
    void UpdateRow(int row, const std::vector<FigureCell>& cells);
    void ShowSelected();

    Session& session_;
    QTableWidget* table_ = nullptr;
    QPushButton* delete_ = nullptr;
    int subscription_ = 0;
    int listening_ = 0;
    int sheetsListening_ = 0;
    bool filling_ = false;
};

} // namespace kestrava
