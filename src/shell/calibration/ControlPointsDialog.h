#pragma once
#include "calibration/ControlPointCapture.h"
#include "calibration/ControlPointTable.h"

#include <QDialog>

#include <memory>

class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace kestrava {

class DistancePairsPage;
class Session;

// Settings > Scale from Control Points: the user presses the puck (or clicks on the plan) on points
// of known coordinates and types each one's coordinates (or, on the second page, on the ends of known
// distances); the fit, each point's residual and the
// shape of the fit are shown as they change. Modeless and on top, so the tablet and the plan keep
// working beneath it. OK puts the fit in force.
class ControlPointsDialog : public QDialog {
    Q_OBJECT
public:
    ControlPointsDialog(Session& session, QWidget* parent);
    ~ControlPointsDialog() override;

    const ControlPointTable& Table() const { return table_; }

public slots:
    void accept() override;
    void reject() override;

private:
    void Pressed(double x, double y);
    void CellEdited(int row, int column);
    void RemoveSelected();
    void Show();
    bool ByDistances() const;
    void EnableOk();

    Session& session_;
    ControlPointTable table_;
    ControlPointCapture capture_;
    QTableWidget* grid_ = nullptr;
    QLabel* summary_ = nullptr;
    QLabel* warnings_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* remove_ = nullptr;
    QTabWidget* pages_ = nullptr;
    DistancePairsPage* distances_ = nullptr;
    bool filling_ = false;
};

// Opens the dialog (one at a time), or says that measuring must be started first.
void ShowControlPointsDialog(Session& session, QWidget* parent);

} // namespace kestrava
