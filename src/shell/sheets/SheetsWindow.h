#pragma once
#include "shell/widgets/ListWindow.h"

class QTableWidget;

namespace kestrava {

class Session;

// FrmSheets (Window > Sheets): one row per sheet of the job (file, page, scale and where it came from,
// its number of figures and their length and area in the units in force), then the job's total. The
// shown sheet is the selected row; choosing another row shows that sheet.
class SheetsWindow : public ListWindow {
    Q_OBJECT
public:
    SheetsWindow(Session& session, QWidget* mainWindow);
    ~SheetsWindow() override;

    // Fills the table again from the session's sheets and figures.
    void Refresh();
    QTableWidget& Table() const { return *table_; }

private:
    void Shown() override;
    void SelectionChanged();
    // Refreshes now when shown, else when next shown: a hidden list costs nothing.
    void Changed();

    Session& session_;
    QTableWidget* table_ = nullptr;
    int figuresListening_ = 0;
    int sheetsListening_ = 0;
    int subscription_ = 0;
    bool filling_ = false;
    bool showing_ = false; // a sheet chosen here is being shown: the table waits until it is
    bool stale_ = true;
};

} // namespace kestrava
