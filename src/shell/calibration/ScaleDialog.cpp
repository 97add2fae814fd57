/*
 * Shows the steps of a capture as text and, once AskValue is called, a box for typing a value. The
 * capture drives it through Open, SetInstruction, AskValue and Close, and the user's actions go
 * back through the two handlers; an unset handler is skipped. The same widgets serve one capture
 * after another, so Open has to undo what AskValue left behind.
 */
#include "shell/calibration/ScaleDialog.h"

#include "shell/widgets/DialogParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace kestrava {

using dialog_parts::NamedLabel;
using dialog_parts::Px;
using dialog_parts::Q;

ScaleDialog::ScaleDialog(QWidget* mainWindow) : QDialog(mainWindow) {
    setObjectName(QStringLiteral("DlgScale"));
    setWindowTitle(QStringLiteral("Calculate Scale"));
    setModal(false);
    setWindowFlag(Qt::WindowStaysOnTopHint);

    description_ = NamedLabel(this, "Label7", QString(), true);
    instruction_ = NamedLabel(this, "TxtCalculate", QString(), true);
    value_ = new QLineEdit(this);
    value_->setObjectName(QStringLiteral("DistBox"));
    value_->hide();
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("CmdOK"));
    // Qt makes buttons in a dialog auto-default; with that left on, Enter could press OK before a
    // value is asked for.
    ok_->setAutoDefault(false);
    connect(ok_, &QPushButton::clicked, this, &ScaleDialog::Ok);

    auto* row = new QHBoxLayout;
    row->addWidget(value_, 1);
    row->addWidget(ok_, 0, Qt::AlignRight);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(description_);
    layout->addWidget(instruction_, 1);
    layout->addLayout(row);
    setMinimumWidth(Px(4800));
}

void ScaleDialog::SetHandlers(std::function<bool(const std::string&)> ok, std::function<void()> closed) {
    onOk_ = std::move(ok);
    onClosed_ = std::move(closed);
}

void ScaleDialog::Open(const std::string& caption, const std::string& description, const std::string& instruction) {
    setWindowTitle(Q(caption));
    description_->setText(Q(description));
    instruction_->setText(Q(instruction));
    value_->clear();
    value_->hide();
    ok_->setDefault(false);
    show();
    raise();
}

void ScaleDialog::SetInstruction(const std::string& instruction) { instruction_->setText(Q(instruction)); }

void ScaleDialog::AskValue(const std::string& instruction) {
    instruction_->setText(Q(instruction));
    // The instruction is what the box asks for.
    value_->setAccessibleName(Q(instruction));
    value_->show();
    // As the default button, OK also takes Enter pressed in the box.
    ok_->setDefault(true);
    activateWindow();
    value_->setFocus();
}

void ScaleDialog::EmptyValue() { value_->clear(); }

// Hiding directly does not pass through reject(), so onClosed_ stays silent when the capture
// itself closes the dialog.
void ScaleDialog::Close() { hide(); }

void ScaleDialog::reject() {
    // Read before QDialog::reject() hides the dialog; read afterwards it would be false and
    // onClosed_ would not be called.
    const bool wasShown = isVisible();
    QDialog::reject();
    if (wasShown && onClosed_) onClosed_();
}

void ScaleDialog::Ok() {
    if (onOk_) onOk_(value_->text().toStdString());
}

} // namespace kestrava
