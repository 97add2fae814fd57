#pragma once
#include <QDialog>

class QCheckBox;

namespace kestrava {

class Session;
struct SettingsRecord;

// "For New Users": tells a first-time user to configure the digitiser before pressing Start. OK keeps
// "ShowInitHelp" at "YES" unless "Don't display this screen again." is ticked, which makes it "NO".
class FirstRunDialog : public QDialog {
    Q_OBJECT
public:
    explicit FirstRunDialog(SettingsRecord& settings, QWidget* parent = nullptr);

private:
    void Ok();

    SettingsRecord& settings_;
    QCheckBox* suppress_ = nullptr;
};

// Shows the first-run dialog modally; made afresh each time, so the box always starts unticked.
void ShowFirstRunDialog(Session& session, QWidget* parent);

} // namespace kestrava
