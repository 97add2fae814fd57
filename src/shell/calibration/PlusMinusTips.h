#pragma once
#include "platform/DisplayModel.h"

#include <QObject>

class QWidget;

namespace kestrava {

// Puts the last figure's plus-minus details (the model's TipPlusMinus) on the result boxes and the
// plus-minus box as their tooltip, so a pointer resting on a result says how far to trust it.
class PlusMinusTips : public QObject {
    Q_OBJECT
public:
    PlusMinusTips(DisplayModel& model, QWidget* window);
    ~PlusMinusTips() override;

private:
    void Apply();

    DisplayModel& model_;
    QWidget* window_;
    int subscription_ = 0;
};

} // namespace kestrava
