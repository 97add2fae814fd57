/*
 * Builds two small modal dialogs, one for a depth and one for a rate, each with four radio buttons
 * beside a text box. An option is known throughout by its position, 0 to 3: the same number picks
 * the caption, the prompt from Calibration and the value sent on OK. Clicking an option changes
 * only the prompt and the focus. Text is passed on unparsed when OK is pressed, to the session for
 * the depth and to its calibration for the rate. The Run functions create a dialog, show it and
 * destroy it inside the session's modal guard.
 */
#include "shell/calibration/DepthRateDialogs.h"

#include "calibration/Calibration.h"
#include "core/session/Session.h"
#include "platform/Numbers.h"
#include "shell/widgets/DialogParts.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kestrava {

using dialog_parts::NamedLabel;
using dialog_parts::Px;
using dialog_parts::Q;
using dialog_parts::SetCaption;

namespace {

// One radio button: its object name and the caption shown. Its index in the arrays below is the
// option number passed to Calibration and the session, so reordering an array changes what a
// choice means.
struct OptionText {
    const char* Name;
    const char* Caption;
};
constexpr OptionText DepthOptionTexts[] = {
    {"OptMm", "Millimetres"}, {"OptCm", "Centimetres"}, {"OptMetres", "Metres"}, {"OptInches", "Inches"}};
// Index 1 is Centimetres. It is both the button checked at opening and the fallback when none is
// checked.
constexpr int DepthDefault = 1;
// "&&" shows one ampersand.
constexpr OptionText RateOptionTexts[] = {
    {"OptLength", "Length"}, {"OptArea", "Area"}, {"OptVolume", "Volume"}, {"OptCutFill", "Cut&&Fill"}};
// Index 1 is Area.
constexpr int RateDefault = 1;

// A frame of four exclusive options, stacked; `clicked` hears the user's clicks only.
template <typename Dialog>
QGroupBox* OptionFrame(Dialog* dialog, const char* frameName, const char* caption, const OptionText (&texts)[4],
                       int selected, std::array<QRadioButton*, 4>& options, void (Dialog::*clicked)(int)) {
    // The buttons get this frame as parent, and Qt makes radio buttons with the same parent
    // exclusive, so no button group is needed.
    auto* frame = new QGroupBox(QString::fromUtf8(caption), dialog);
    frame->setObjectName(QString::fromUtf8(frameName));
    auto* column = new QVBoxLayout(frame);
    for (int i = 0; i < 4; ++i) {
        auto* option = new QRadioButton(QString::fromUtf8(texts[i].Caption), frame);
        option->setObjectName(QString::fromUtf8(texts[i].Name));
        option->setChecked(i == selected);
        // The clicked signal is not raised by setChecked, so the initial selection does not call
        // the handler and the constructors set the first prompt themselves. The index i is copied
        // into the lambda, giving each button its own number.
        QObject::connect(option, &QRadioButton::clicked, dialog, [dialog, clicked, i] { (dialog->*clicked)(i); });
        column->addWidget(option);
        // Kept in the order of `texts`, which lets Selected return a position as the option
        // number.
        options[i] = option;
    }
    column->addStretch(1);
    return frame;
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromUtf8(name));
    return button;
}

// Gives the index of the checked button, or `fallback` if none is checked. With the third button
// checked the loop stops at i = 2, which means Metres in one dialog and Volume in the other.
int Selected(const std::array<QRadioButton*, 4>& options, int fallback) {
    for (int i = 0; i < 4; ++i)
        if (options[i]->isChecked()) return i;
    return fallback;
}

} // namespace

DepthDialog::DepthDialog(Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("DlgDepth"));
    setWindowTitle(QStringLiteral("Depth or Contour Interval"));
    setModal(true);

    QLabel* purpose = NamedLabel(
        this, "Label1", QStringLiteral("This sets the depth or the contour interval for the volume calculations."), true);
    QLabel* how = NamedLabel(this, "Label2",
                             QStringLiteral("Please select the appropriate Depth Units, then type in the depth in "
                                            "the box and press OK."),
                             true);
    // This call fills options_, which SelectedOption reads, so it has to come before any use of
    // that method.
    QGroupBox* units =
        OptionFrame(this, "Frame1", "Depth Units", DepthOptionTexts, DepthDefault, options_, &DepthDialog::OptionClicked);

    // Qt's Tab key follows the order of creation: the options, then this box, OK and Cancel.
    // Moving these lines changes that order even if the layout stays the same.
    depth_ = new QLineEdit(this);
    depth_->setObjectName(QStringLiteral("TxtDepthIn"));
    prompt_ = NamedLabel(this, "LblDepth", QString());
    // The prompt must be set here for the default option, because checking a button in code does
    // not reach OptionClicked.
    SetCaption(prompt_, depth_, QString::fromUtf8(Calibration::DepthPrompt(DepthDefault)));

    QPushButton* ok = Button(this, "Command1", "OK");
    // As the default button, OK is also pressed by Enter in the text box.
    ok->setDefault(true);
    QPushButton* cancel = Button(this, "Command2", "Cancel");
    connect(ok, &QPushButton::clicked, this, &DepthDialog::Ok);
    // Cancel passes nothing on: the session hears of the depth only in Ok.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* entry = new QVBoxLayout;
    entry->addWidget(prompt_);
    entry->addWidget(depth_);
    entry->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    entry->addLayout(buttons);

    auto* middle = new QHBoxLayout;
    middle->addWidget(units);
    middle->addSpacing(Px(240));
    middle->addLayout(entry, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(purpose);
    layout->addWidget(how);
    layout->addLayout(middle);
    setMinimumWidth(Px(5400));
    depth_->setFocus();
}

int DepthDialog::SelectedOption() const { return Selected(options_, DepthDefault); }

// Rewords the prompt for the new unit, then returns the focus to the box so that the number can be
// typed at once. The choice itself is not stored; Ok reads it from the buttons.
void DepthDialog::OptionClicked(int option) {
    SetCaption(prompt_, depth_, QString::fromUtf8(Calibration::DepthPrompt(option)));
    depth_->setFocus();
}

// Sends the option and the raw text to the session, then closes whatever was typed, unlike
// RateDialog::Ok, which can stay open.
void DepthDialog::Ok() {
    session_.DepthDialogOk(SelectedOption(), depth_->text().toStdString());
    accept();
}

RateDialog::RateDialog(Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("DlgRate"));
    setWindowTitle(QStringLiteral("Rate"));
    setModal(true);

    QLabel* purpose = NamedLabel(
        this, "Label1",
        QStringLiteral("This sets the rate to the appropriate value for derived calculations. Please set what the "
                       "rate applies to (length, area, etc) and the rate to be applied then press <Enter> or the OK "
                       "button. You can also define a short caption describing what the rate is (cost, tons of "
                       "wheat, number of trees, etc.)."),
        true);
    QGroupBox* target = OptionFrame(this, "Frame1", "Rate applies to...", RateOptionTexts, RateDefault, options_,
                                    &RateDialog::OptionClicked);

    // The rate is shown as text made from the stored number, and goes back as text in Ok, where
    // the calibration may refuse it.
    rate_ = new QLineEdit(Q(numbers::General(session_.Settings().Rate)), this);
    rate_->setObjectName(QStringLiteral("TxtRateIn"));
    prompt_ = NamedLabel(this, "LblRate", QString());
    // Worded for Area to agree with the checked button, whatever the stored rate applies to.
    SetCaption(prompt_, rate_, QString::fromUtf8(Calibration::RatePrompt(RateDefault)));

    description_ = new QLineEdit(Q(session_.Settings().RateDesc), this);
    description_->setObjectName(QStringLiteral("TxtRateDesc"));
    QLabel* descriptionCaption = NamedLabel(this, "Label2", QString());
    SetCaption(descriptionCaption, description_, QStringLiteral("Rate caption/description"));

    QPushButton* ok = Button(this, "Command1", "OK");
    ok->setDefault(true);
    QPushButton* cancel = Button(this, "Command2", "Cancel");
    connect(ok, &QPushButton::clicked, this, &RateDialog::Ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* entry = new QVBoxLayout;
    entry->addWidget(prompt_);
    entry->addWidget(rate_);
    entry->addSpacing(Px(120));
    entry->addWidget(descriptionCaption);
    entry->addWidget(description_);
    entry->addStretch(1);

    auto* middle = new QHBoxLayout;
    middle->addWidget(target);
    middle->addSpacing(Px(240));
    middle->addLayout(entry, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(purpose);
    layout->addLayout(middle);
    layout->addLayout(buttons);
    setMinimumWidth(Px(6000));
    rate_->setFocus();
}

int RateDialog::SelectedOption() const { return Selected(options_, RateDefault); }

// Only the prompt follows the option here; the setting stays as it was until Ok.
void RateDialog::OptionClicked(int option) {
    SetCaption(prompt_, rate_, QString::fromUtf8(Calibration::RatePrompt(option)));
    rate_->setFocus();
}

// The calibration gets option, rate and description in one call and answers whether it took them.
// The dialog closes only on true.
void RateDialog::Ok() {
    // A refused rate leaves the dialog open for another try.
    if (session_.Cal().RateDialogOk(SelectedOption(), rate_->text().toStdString(),
                                    description_->text().toStdString()))
        accept();
}

// Returns once the dialog has closed. The result of exec is not needed, as Ok has already
// delivered the values and Cancel has none.
void RunDepthDialog(Session& session, QWidget* parent) {
    session.ModalGuard([&] {
        DepthDialog dialog(session, parent);
        dialog.exec();
    });
}

// The dialog is made anew for each run, so its boxes show the rate and description in force at
// that moment.
void RunRateDialog(Session& session, QWidget* parent) {
    session.ModalGuard([&] {
        RateDialog dialog(session, parent);
        dialog.exec();
    });
}

} // namespace kestrava
