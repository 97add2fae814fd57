#pragma once
#include "core/measuring/ShellHooks.h"
#include "platform/DisplayModel.h"
#include "platform/SettingsRecord.h"

#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <string>

class QLineEdit;
class QPlainTextEdit;

namespace kestrava {

// A rectangle in twips (left, top, width, height).
struct TwipsRect {
    int Left = 0, Top = 0, Width = 0, Height = 0;
};

// How one of the five history windows is built: its control names, design geometry in twips and the
// Window-menu item that mirrors its visibility.
struct HistoryWindowDesign {
    HistoryKind Kind;
    const char* Form;     // window, caption entry in the model: "FrmLen"
    const char* History;  // history text: "TxtLHist"
    const char* Total;    // accumulator box: "TxtAccumL"
    const char* MenuItem; // "MnuLHist"
    TwipsRect Window;     // design position and size
    TwipsRect HistoryBox; // inside the window
    TwipsRect TotalBox;
};

const HistoryWindowDesign& HistoryDesign(HistoryKind kind);

// One floating history window: the history text above the accumulated total, both shown exactly as
// the display model holds them. It never keeps the keyboard focus: activating it hands the focus
// back to the main window, so keys and the pointer keep acting there.
class HistoryWindow : public QWidget {
    Q_OBJECT
public:
    HistoryWindow(const HistoryWindowDesign& design, DisplayModel& model, QWidget* mainWindow);
    ~HistoryWindow() override;

    HistoryKind Kind() const { return design_.Kind; }

    // Places the window's top-left corner (frame included) at a position in twips.
    void PlaceAt(WindowPosition twips);
    // Where the window stands, in twips. Until it is moved, the position it was placed at, exactly.
    WindowPosition Position() const;

    // The window system's top-most band; changing it keeps the position, size and visibility.
    void SetTopMost(bool topMost);
    bool TopMost() const;

    QPlainTextEdit& HistoryBox() const { return *history_; }
    QLineEdit& TotalBox() const { return *total_; }

signals:
    // The user closed the window through the window system; it is hidden, its texts kept.
    void ClosedByUser(kestrava::HistoryKind kind);

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void OnModelChanged(const std::string& name, DisplayModel::Field field);
    void ShowCaption();
    void ShowHistory();
    void ShowTotal();
    void ShowColours();
    // The nearest place to `at` where the whole window is on the screen's available area.
    QPoint OnScreen(QPoint at) const;

    const HistoryWindowDesign& design_;
    DisplayModel& model_;
    QPointer<QWidget> mainWindow_;
    QPlainTextEdit* history_ = nullptr;
    QLineEdit* total_ = nullptr;
    std::string shownHistory_; // the history as the box shows it (line ends as LF)
    int subscription_ = 0;
    WindowPosition placedTwips_;
    QPoint placedPixels_;
    bool placed_ = false;
};

} // namespace kestrava
