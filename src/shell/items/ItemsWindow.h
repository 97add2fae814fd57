#pragma once
#include "shell/widgets/ListWindow.h"

class QTableWidget;

namespace kestrava {

class Session;

// FrmItems (Window > Items): a row an item (name, kind, colour, group, height, its figures and their
// total over the job), then the table of totals by sheet and by group. Choosing a row makes that item
// current.
class ItemsWindow : public ListWindow {
    Q_OBJECT
public:
    ItemsWindow(Session& session, QWidget* mainWindow);
    ~ItemsWindow() override;

    void Refresh();
    QTableWidget& Table() const { return *table_; }
    QTableWidget& Totals() const { return *totals_; }

private:
    void Shown() override;
    void SelectionChanged();
    void Changed();

    Session& session_;
    QTableWidget* table_ = nullptr;
    QTableWidget* totals_ = nullptr;
    int figuresListening_ = 0;
    int itemsListening_ = 0;
    int sheetsListening_ = 0;
    int subscription_ = 0;
    bool filling_ = false;
    bool stale_ = true;
};

} // namespace kestrava
