/*
 * Copies the model's TipPlusMinus text to the tooltips of five named boxes whenever the model
 * reports that text changed. The callback captures this object, so the destructor must
 * unsubscribe; a box the window lacks is skipped.
 */
#include "shell/calibration/PlusMinusTips.h"

#include <QWidget>

namespace kestrava {

PlusMinusTips::PlusMinusTips(DisplayModel& model, QWidget* window) : QObject(window), model_(model), window_(window) {
    subscription_ = model_.Subscribe([this](const std::string& name, DisplayModel::Field field) {
        if (field == DisplayModel::Field::Text && name == "TipPlusMinus") Apply();
    });
}

PlusMinusTips::~PlusMinusTips() { model_.Unsubscribe(subscription_); }

void PlusMinusTips::Apply() {
    const QString tip = QString::fromStdString(model_.Text("TipPlusMinus"));
    for (const char* name : {"TxtLength", "TxtArea", "TxtVolume", "TxtCost", "TxtPlusMinus"})
        if (auto* box = window_->findChild<QWidget*>(QString::fromLatin1(name))) box->setToolTip(tip);
}

} // namespace kestrava
