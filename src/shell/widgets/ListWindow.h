#pragma once
#include <QWidget>

class QString;
class QTableWidget;

namespace kestrava {

// A tool window of lists beside the main window (Window > Figures, Sheets, Items): it says when it is
// shown or hidden, so that its menu entry's mark follows it, and its tables are made alike.
class ListWindow : public QWidget {
    Q_OBJECT
public:
    explicit ListWindow(QWidget* mainWindow);

    // A table of whole rows, one chosen at a time, never edited in place; no accessible name when
    // `accessibleName` is empty.
    static QTableWidget* MakeTable(QWidget* parent, const QString& name, const QString& accessibleName);

signals:
    void VisibilityChanged(bool visible);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // As the window is shown, before it says so: a list kept stale while hidden fills itself here.
    virtual void Shown() {}
};

} // namespace kestrava
