/*
 * Builds the tablet configuration form and carries messages between its widgets and the
 * TabletConfig engine in config_. Edits travel from a widget's signal to the engine; the engine
 * answers through the TabletConfigView methods, which write to the widgets. While ShowForm writes,
 * loading_ silences the handlers whose signals also fire for changes made in code. The constructor
 * must make the widgets before the engine, because Load may call back into them. Choosing a serial
 * device bypasses the engine and goes straight to the profile and settings, and the accuracy is
 * stored by Ok after the engine has agreed.
 */
#include "shell/tablet/TabletConfigDialog.h"

#include "core/session/Session.h"
#include "platform/Help.h"
#include "shell/widgets/DialogParts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSizePolicy>
#include <QVBoxLayout>

namespace kestrava {

using dialog_parts::NamedLabel;
using dialog_parts::Px;
using dialog_parts::Q;
using dialog_parts::SetCaption;

namespace {

// Option and frame captions are shown literally; "&" would otherwise mark an access key.
QString Literal(const std::string& text) { return Q(text).replace(QLatin1Char('&'), QStringLiteral("&&")); }

// The parent owns the button, as Qt parents own their children, so the pointers kept from here are
// not deleted by hand.
QPushButton* Button(QWidget* parent, const char* name, const char* caption) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromUtf8(name));
    return button;
}

QLineEdit* Box(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromUtf8(name));
    return box;
}

// A caption over its box.
QVBoxLayout* Stacked(QLabel* caption, QWidget* box) {
    auto* column = new QVBoxLayout;
    column->setSpacing(Px(30));
    column->addWidget(caption);
    column->addWidget(box);
    return column;
}

} // namespace

TabletConfigDialog::TabletConfigDialog(Session& session, Help& help, QWidget* parent, SerialDeviceListing devices)
    : QDialog(parent), session_(session), help_(help) {
    setObjectName(QStringLiteral("DlgCfg"));
    setWindowTitle(QStringLiteral("Digitiser Tablet Configuration"));
    setModal(true);

    // Made in reading order, which is also the order the Tab key visits them.
    QGroupBox* formats = OptionFrame(GroupFormat);
    QGroupBox* stopBits = OptionFrame(GroupStopBits);
    QGroupBox* dataBits = OptionFrame(GroupDataBits);
    QGroupBox* serialPort = SerialPortFrame(std::move(devices));
    QGroupBox* baud = OptionFrame(GroupBaud);
    QGroupBox* parity = OptionFrame(GroupParity);
    QGroupBox* flow = OptionFrame(GroupFlowControl);
    // ResolutionFrame and TestFrame also set the member pointers of the widgets inside them, such
    // as resolution_ and x_, which the tab order and the view methods use later.
    resolutionFrame_ = ResolutionFrame();
    testFrame_ = TestFrame();

    inches_ = new QCheckBox(QStringLiteral("Tablet size in inches"), this);
    inches_->setObjectName(QStringLiteral("Chk_inches"));
    width_ = Box(this, "TxtWidth");
    widthCaption_ = NamedLabel(this, "Label1", QString());
    SetCaption(widthCaption_, width_, QStringLiteral("Tablet Width (mm)"));
    height_ = Box(this, "TxtHeight");
    heightCaption_ = NamedLabel(this, "Label2", QString());
    SetCaption(heightCaption_, height_, QStringLiteral("Tablet Height (mm)"));
    setup_ = Box(this, "TxtSetup");
    QLabel* setupCaption = NamedLabel(this, "Label3", QString());
    SetCaption(setupCaption, setup_, QStringLiteral("Setup String"));

    ok_ = Button(this, "CmdOK", "OK");
    ok_->setDefault(true);
    cancel_ = Button(this, "CmdCancel", "Cancel");
    helpButton_ = Button(this, "CmdHelp", "Help");
    test_ = Button(this, "CmdTest", "Test");
    // "End Test" must fit without the button growing under the user's pointer.
    test_->setMinimumWidth(test_->fontMetrics().horizontalAdvance(QStringLiteral("End Test")) + Px(360));

    // Qt emits clicked and textEdited for the user's actions but not for setChecked or setText.
    // These three handlers therefore need no loading_ test, and the engine can write to the
    // widgets without hearing its own values back.
    connect(inches_, &QCheckBox::clicked, this, [this](bool ticked) { config_->InchesClicked(ticked); });
    connect(width_, &QLineEdit::textEdited, this, [this](const QString& t) { config_->WidthEdited(t.toStdString()); });
    connect(height_, &QLineEdit::textEdited, this,
            [this](const QString& t) { config_->HeightEdited(t.toStdString()); });
    // Unlike textEdited, textChanged also fires when ShowForm calls setText, hence the loading_
    // test inside.
    connect(setup_, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!loading_) config_->SetupEdited(t.toStdString());
    });
    connect(ok_, &QPushButton::clicked, this, &TabletConfigDialog::Ok);
    connect(cancel_, &QPushButton::clicked, this, &TabletConfigDialog::reject);
    connect(helpButton_, &QPushButton::clicked, this, [this] { help_.ShowTopic(HelpTopic); });
    connect(test_, &QPushButton::clicked, this, [this] { config_->TestClicked(); });

    // Rows as on the form: formats; stop bits, data bits, port with OK and Cancel; baud, parity, flow
    // control with Help and Test; resolution and the test panel; the size and setup boxes.
    auto* options = new QGridLayout;
    options->addWidget(stopBits, 0, 0);
    options->addWidget(dataBits, 0, 1);
    options->addWidget(serialPort, 0, 2);
    options->addWidget(baud, 1, 0);
    options->addWidget(parity, 1, 1);
    options->addWidget(flow, 1, 2);
    auto* upperButtons = new QVBoxLayout;
    upperButtons->addWidget(ok_);
    upperButtons->addWidget(cancel_);
    upperButtons->addStretch(1);
    auto* lowerButtons = new QVBoxLayout;
    lowerButtons->addWidget(helpButton_);
    lowerButtons->addWidget(test_);
    lowerButtons->addStretch(1);
    options->addLayout(upperButtons, 0, 3);
    options->addLayout(lowerButtons, 1, 3);
    // The three option columns share the width equally; the column of buttons has no stretch and
    // keeps close to its natural width.
    options->setColumnStretch(0, 1);
    options->setColumnStretch(1, 1);
    options->setColumnStretch(2, 1);

    auto* resolutionRow = new QHBoxLayout;
    resolutionRow->addWidget(resolutionFrame_, 1);
    resolutionRow->addWidget(testFrame_, 1);

    auto* sizeRow = new QHBoxLayout;
    // Aligned to the bottom, the tick box stands level with the edit boxes and not with the
    // captions above them.
    sizeRow->addWidget(inches_, 0, Qt::AlignBottom);
    sizeRow->addLayout(Stacked(widthCaption_, width_), 1);
    sizeRow->addLayout(Stacked(heightCaption_, height_), 1);
    // The stretches 1, 1 and 2 give the setup string about as much room as width and height
    // together.
    sizeRow->addLayout(Stacked(setupCaption, setup_), 2);
    // The field object is no widget: unique_ptr frees the object, while the caption and box it
    // makes belong to the dialog. It must exist before the tab order below asks for its box.
    accuracy_ = std::make_unique<TabletAccuracyField>(this, session_.Settings().TabletAccuracy);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(formats);
    layout->addLayout(options);
    layout->addLayout(resolutionRow);
    layout->addLayout(sizeRow);
    layout->addLayout(accuracy_->Row());
    setMinimumWidth(Px(6936));

    // Keyboard order: options, resolution, sizes, then the buttons.
    QWidget* order[] = {resolution_, lpi_,  lpmm_,   inches_,     width_, height_, setup_, accuracy_->Box(),
                        ok_,         cancel_, helpButton_, test_};
    // Pairs neighbours: the first turn puts lpi_ after resolution_, the next lpmm_ after lpi_. The
    // accuracy box is made after the buttons, so without this chain Tab would reach it last. The
    // option frames are not listed and keep their place from the order of making.
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    TabletConfigServices services{session_.Settings(),
                                  session_.Digitiser(),
                                  session_.Link(),
                                  session_.Reader(),
                                  session_.Services().Dialogs,
                                  session_.Services().Clock,
                                  session_.Services().Timers,
                                  [this] { session_.Cal().RecomputeMetresPerCount(); }};
    // The engine is given this dialog as its view; the base is private, so the conversion works
    // here inside the class but not for outside callers. Load is a separate step because handlers
    // that fire while the form is filled go through config_, which has to be set by then.
    config_ = std::make_unique<TabletConfig>(std::move(services), static_cast<TabletConfigView&>(*this));
    config_->Load();
}

// A test still running ends with the dialog (the engine's destructor closes the port).
TabletConfigDialog::~TabletConfigDialog() = default;

// Makes one frame of radio buttons from the engine's table of groups and records it in groups_ and
// frames_. ShowForm and SetEditingEnabled walk those arrays without a null check, so a group added
// to the table needs a frame made in the constructor as well.
QGroupBox* TabletConfigDialog::OptionFrame(int group) {
    const ConfigGroup& g = ConfigGroups()[group];
    auto* frame = new QGroupBox(Literal(g.Caption), this);
    frame->setObjectName(Q(g.Frame));
    auto* column = new QVBoxLayout(frame);
    auto* buttons = new QButtonGroup(frame);
    for (int i = 0; i < static_cast<int>(g.Options.size()); ++i) {
        auto* option = new QRadioButton(Literal(g.Options[i].Caption), frame);
        option->setObjectName(Q(g.Options[i].Name));
        // The button's id is its index in Options. The same number goes to OptionClicked and is
        // compared with form.Ticked, so the order of the table and the ids must stay in step.
        buttons->addButton(option, i);
        column->addWidget(option);
    }
    column->addStretch(1);
    // Arrow keys move the tick as clicks do; filling the form is not a click.
    connect(buttons, &QButtonGroup::idToggled, this, [this, group](int id, bool checked) {
        // A move of the tick toggles two buttons, the one losing it and the one gaining it.
        // Testing checked passes on the second alone, so the engine hears one choice and not two.
        if (checked && !loading_) config_->OptionClicked(group, id);
    });
    groups_[group] = buttons;
    frames_[group] = frame;
    return frame;
}

// Beside each port, the device it opens here; below them, the devices to choose from for the ticked one.
QGroupBox* TabletConfigDialog::SerialPortFrame(SerialDeviceListing devices) {
    // OptionFrame must run first: it fills groups_[GroupPort], used throughout below, and gives
    // the frame the QVBoxLayout that the cast relies on.
    QGroupBox* frame = OptionFrame(GroupPort);
    auto* column = static_cast<QVBoxLayout*>(frame->layout());
    auto* grid = new QGridLayout;
    for (int port = 1; port <= 2; ++port) {
        // Ports count from 1, button ids and grid rows from 0: port 2 is the button with id 1, in
        // row 1.
        QAbstractButton* option = groups_[GroupPort]->button(port - 1);
        QLabel* deviceLabel = NamedLabel(frame, port == 1 ? "LblCom1Device" : "LblCom2Device", QString());
        // Stored before the next call, because ShowDeviceLabel finds the label through this array.
        deviceLabels_[static_cast<std::size_t>(port - 1)] = deviceLabel;
        ShowDeviceLabel(port, session_.Services().Port.DeviceName(port));
        // Takes the option out of the column so that it is laid out by the grid alone; the button
        // itself and its place in the group are untouched.
        column->removeWidget(option);
        grid->addWidget(option, port - 1, 0);
        grid->addWidget(deviceLabel, port - 1, 1);
    }
    grid->setColumnStretch(1, 1);
    // Index 0 puts the grid at the top; the caption and chooser then go in at 1 and 2, which keeps
    // them above the stretch OptionFrame added at the end.
    column->insertLayout(0, grid);

    // The chooser keeps the lambda after this function has returned. That works because boxes is a
    // reference to the session's dialogs and not a local object.
    Dialogs& boxes = session_.Services().Dialogs;
    deviceChooser_ = new SerialDeviceChooser(
        std::move(devices),
        [&boxes](const std::string& current) {
            return boxes.Input("Path of the serial device (for example /dev/ttyUSB0):", "Other Device", current);
        },
        frame);
    QLabel* caption = NamedLabel(frame, "LblDevice", QString());
    SetCaption(caption, deviceChooser_, QStringLiteral("Device"));
    column->insertWidget(1, caption);
    column->insertWidget(2, deviceChooser_);
    connect(deviceChooser_, &SerialDeviceChooser::DeviceChosen, this, &TabletConfigDialog::DeviceChosen);
    // This is a second listener on the port group. Qt calls slots in the order they were
    // connected, so the engine has already heard of the new port when the chooser changes.
    connect(groups_[GroupPort], &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked && !loading_) ShowPortDevice();
    });
    return frame;
}

void TabletConfigDialog::ShowPortDevice() {
    // checkedId is -1 when no port is ticked, which makes port 0: the chooser is then disabled and
    // shown an empty name. Id 0 gives port 1.
    const int port = groups_[GroupPort]->checkedId() + 1;
    deviceChooser_->setEnabled(port > 0);
    deviceChooser_->ShowDevice(port > 0 ? session_.Services().Port.DeviceName(port) : std::string());
}

void TabletConfigDialog::DeviceChosen(const std::string& name) {
    const int port = groups_[GroupPort]->checkedId() + 1;
    if (port <= 0) return;
    // The choice is recorded first and the name read back from the port service afterwards, so the
    // label shows what that service reports for the port.
    ChooseSerialDevice(session_.Services().Profile, session_.Settings(), port, name);
    ShowDeviceLabel(port, session_.Services().Port.DeviceName(port));
}

// A stable name is long; the label shows its ends and the whole in its tooltip.
void TabletConfigDialog::ShowDeviceLabel(int port, const std::string& device) {
    // The port must be 1 or 2, since the array holds two labels. The port's button must exist as
    // well, for the description set below.
    QLabel* label = deviceLabels_[static_cast<std::size_t>(port - 1)];
    const QString name = Q(device);
    // The limit follows the font: with an average character 7 pixels wide, names over 196 pixels
    // are shortened in the middle.
    label->setText(label->fontMetrics().elidedText(name, Qt::ElideMiddle,
                                                   label->fontMetrics().averageCharWidth() * 28));
    label->setToolTip(name);
    // Screen readers get the full name with the option itself, not the shortened text.
    groups_[GroupPort]->button(port - 1)->setAccessibleDescription(name);
}

QGroupBox* TabletConfigDialog::ResolutionFrame() {
    auto* frame = new QGroupBox(QStringLiteral("Tablet Resolution"), this);
    frame->setObjectName(QStringLiteral("Frame5"));
    resolution_ = Box(frame, "TxtResolution");
    resolution_->setAccessibleName(QStringLiteral("Tablet Resolution"));
    lpi_ = new QRadioButton(QStringLiteral("Lines per inch"), frame);
    lpi_->setObjectName(QStringLiteral("OptResLPI"));
    lpmm_ = new QRadioButton(QStringLiteral("Lines per mm"), frame);
    lpmm_->setObjectName(QStringLiteral("OptResLPMM"));
    connect(resolution_, &QLineEdit::textEdited, this,
            [this](const QString& t) { config_->ResolutionEdited(t.toStdString()); });
    // One connection serves both units. The two buttons share a parent and no group, so Qt keeps
    // them exclusive, and any change between them toggles lpi_: true means lines per inch, false
    // lines per mm.
    connect(lpi_, &QRadioButton::toggled, this, [this](bool checked) {
        if (!loading_) config_->ResolutionUnitClicked(checked);
    });

    auto* units = new QVBoxLayout;
    units->addWidget(lpi_);
    units->addWidget(lpmm_);
    auto* row = new QHBoxLayout(frame);
    row->addWidget(resolution_, 1, Qt::AlignVCenter);
    row->addLayout(units);
    return frame;
}

QGroupBox* TabletConfigDialog::TestFrame() {
    auto* frame = new QGroupBox(QStringLiteral("Test Results"), this);
    frame->setObjectName(QStringLiteral("FrameTest"));
    auto* grid = new QGridLayout(frame);
    struct Reading {
        const char* Label;
        const char* Caption;
        const char* Box;
        QLineEdit** Field;
    };
    // Field holds the address of a member pointer, so the loop can set x_, y_, button_ and status_
    // as it makes the boxes. The box names are also the keys SetTestText looks for; a name changed
    // here must change there.
    const Reading readings[] = {{"LblX", "X", "TxtX", &x_},
                                {"LblY", "Y", "TxtY", &y_},
                                {"Label4", "Button", "TxtButton", &button_},
                                {"Label5", "Status", "StatusMsg", &status_}};
    int row = 0;
    for (const Reading& r : readings) {
        QLineEdit* box = Box(frame, r.Box);
        box->setReadOnly(true);
        QLabel* caption = NamedLabel(frame, r.Label, QString());
        SetCaption(caption, box, QString::fromUtf8(r.Caption));
        // X, Y and Button side by side; the status line below them, as wide as the panel.
        if (row < 3) {
            grid->addWidget(caption, 0, row);
            grid->addWidget(box, 1, row);
        } else {
            grid->addWidget(caption, 2, 0);
            // Spans columns 1 and 2, beside the caption in column 0, to reach the panel's right
            // edge.
            grid->addWidget(box, 2, 1, 1, 2);
        }
        *r.Field = box;
        ++row;
    }
    // The panel keeps its place while hidden, so the dialog does not jump when a test starts.
    QSizePolicy policy = frame->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    frame->setSizePolicy(policy);
    frame->hide();
    return frame;
}

void TabletConfigDialog::ShowForm(const TabletConfigForm& form) {
    // Stays true until every widget is written. Without it the radio buttons and the setup box
    // would report half of the new form to the engine as the user's choices.
    loading_ = true;
    for (int g = 0; g < ConfigGroupCount; ++g) {
        // An exclusive group cannot be left with nothing ticked.
        groups_[g]->setExclusive(false);
        // With Ticked at 2, the button with id 2 is ticked and the others cleared; a value
        // matching no id, such as -1, leaves the group blank.
        for (QAbstractButton* b : groups_[g]->buttons()) b->setChecked(groups_[g]->id(b) == form.Ticked[g]);
        groups_[g]->setExclusive(true);
    }
    // Both lines are needed. Qt ignores setChecked(false) on the ticked button of an exclusive
    // pair, so the mark moves when the other one is set to true, and which line does that depends
    // on form.Lpi.
    lpi_->setChecked(form.Lpi);
    lpmm_->setChecked(!form.Lpi);
    resolution_->setText(Q(form.Resolution));
    width_->setText(Q(form.Width));
    height_->setText(Q(form.Height));
    setup_->setText(Q(form.Setup));
    inches_->setChecked(form.Inches);
    loading_ = false;
    // The port listener was silent during loading, so the chooser is brought into line with the
    // ticked port here.
    ShowPortDevice();
}

void TabletConfigDialog::ShowSize(const std::string& widthCaption, const std::string& width,
                                  const std::string& heightCaption, const std::string& height) {
    SetCaption(widthCaption_, width_, Q(widthCaption));
    SetCaption(heightCaption_, height_, Q(heightCaption));
    // setText does not emit textEdited, so a size written by the engine is not returned to it as
    // an edit.
    width_->setText(Q(width));
    height_->setText(Q(height));
}

void TabletConfigDialog::SetTestText(const std::string& control, const std::string& text) {
    QLineEdit* box = control == "TxtX"        ? x_
                     : control == "TxtY"      ? y_
                     : control == "TxtButton" ? button_
                     : control == "StatusMsg" ? status_
                                              : nullptr;
    // A control name that is not one of the four is ignored.
    if (!box) return;
    box->setText(Q(text));
    // A text longer than its box then shows its beginning instead of its end.
    box->setCursorPosition(0);
}

void TabletConfigDialog::ShowTestPanel(bool visible, const std::string& caption) {
    // The caption is used when showing the panel; on hiding, the argument is ignored and the old
    // title stays.
    if (visible) testFrame_->setTitle(Literal(caption));
    testFrame_->setVisible(visible);
}

void TabletConfigDialog::SetTestButtonCaption(const std::string& caption) { test_->setText(Literal(caption)); }

void TabletConfigDialog::SetEditingEnabled(bool enabled) {
    // Help and Test are in none of these lists, so they keep working while editing is off; Test is
    // how the user ends a running test.
    for (QGroupBox* frame : frames_) frame->setEnabled(enabled);
    resolutionFrame_->setEnabled(enabled);
    for (QWidget* w : std::initializer_list<QWidget*>{setup_, width_, height_, inches_, accuracy_->Box(), ok_, cancel_})
        w->setEnabled(enabled);
    // Enter then ends the test instead of pressing a disabled OK.
    ok_->setDefault(enabled);
    test_->setDefault(!enabled);
}

void TabletConfigDialog::Ok() {
    // The accuracy is checked first, so a refused one stops here before the engine acts on the
    // rest of the form. It is stored after the engine has agreed too; when either refuses, the
    // dialog stays open and TabletAccuracy keeps its old value.
    const std::optional<double> accuracy = accuracy_->Accepted(session_.Services().Dialogs);
    if (!accuracy) return;
    if (!config_->Ok()) return;
    session_.Settings().TabletAccuracy = *accuracy;
    accept();
}

void TabletConfigDialog::reject() {
    // The engine cancels first, while the dialog and its widgets are still there to be written to.
    config_->Cancel();
    QDialog::reject();
}

void TabletConfigDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        help_.ShowTopic(HelpTopic);
        return;
    }
    // Passing on the other keys keeps QDialog's own handling, such as Escape for reject and Enter
    // for the default button.
    QDialog::keyPressEvent(event);
}

} // namespace kestrava
