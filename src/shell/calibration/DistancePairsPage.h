#pragma once
#include "calibration/DistancePairTable.h"

#include <QWidget>

#include <functional>
#include <string>

class QLabel;
class QPushButton;
class QTableWidget;

namespace kestrava {

// The control-point dialog's second way: pairs of presses with the real distance between them typed
// in the current unit, each pair's residual, the fit's scales and skew, what to mistrust.
class DistancePairsPage : public QWidget {
    Q_OBJECT
public:
    DistancePairsPage(double countsPerMm, double unitsPerMetre, double accuracyMm, const std::string& unitText,
                      QWidget* parent);

    void Press(double x, double y);
    const DistancePairTable& Table() const { return table_; }
    // Runs after every change, so the dialog can enable its OK.
    std::function<void()> Changed;

private:
    void CellEdited(int row, int column);
    void Show();

    DistancePairTable table_;
    QTableWidget* grid_ = nullptr;
    QLabel* summary_ = nullptr;
    QLabel* warnings_ = nullptr;
    QPushButton* remove_ = nullptr;
    bool filling_ = false;
};

} // namespace kestrava
