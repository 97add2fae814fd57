#pragma once
#include <QDialog>

class QCheckBox;
class QSpinBox;

namespace kestrava {

class Session;

// DlgSnap (View > Snap Settings...): how many screen pixels from the pointer a press may snap, and
// "Snap tablet presses" for a registered tablet. OK puts both in force; they are kept in the settings
// file once changed.
class SnapSettingsDialog : public QDialog {
    Q_OBJECT
public:
    SnapSettingsDialog(Session& session, QWidget* parent);

    static void Run(Session& session, QWidget* parent);

private:
    void Take();

    Session& session_;
    QSpinBox* radius_ = nullptr;
    QCheckBox* tablet_ = nullptr;
};

} // namespace kestrava
