#pragma once
#include <QWidget>

class QTableWidget;

namespace kestrava {

class Session;

// FrmItems (Window > Items): a row an item (name, kind, colour, group, height, its figures and their
// total over the job), then the table of totals by sheet and by group. Choosing a row makes that item
// current.
class ItemsWindow : public QWidget {
    Q_OBJECT
public:
    ItemsWindow(Session& session, QWidget* mainWindow);
    ~ItemsWindow() override;

    void Refresh();
    QTableWidget& Table() const { return *table_; }
    QTableWidget& Totals() const { return *totals_; }

signals:
    void VisibilityChanged(bool visible);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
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
