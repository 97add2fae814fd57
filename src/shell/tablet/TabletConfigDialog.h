#pragma once
#include "digitiser/TabletConfig.h"
#include "shell/tablet/SerialDeviceChooser.h"
#include "shell/tablet/TabletAccuracyField.h"

#include <QDialog>

#include <array>
#include <memory>
#include <string>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kestrava {

class Help;
class Session;

// DlgCfg: the tablet's report format, serial settings, resolution, size and setup string, and the
// live test that reads the tablet with the options as ticked. Made afresh each time it is shown; the
// behaviour lives in TabletConfig, this class only shows it and passes the user's edits on.
class TabletConfigDialog : public QDialog, private TabletConfigView {
    Q_OBJECT
public:
    TabletConfigDialog(Session& session, Help& help, QWidget* parent = nullptr, SerialDeviceListing devices = {});
    ~TabletConfigDialog() override;

    // The help topic of the Settings menu item that opens the dialog.
    static constexpr int HelpTopic = 17;

    bool Testing() const { return config_->Testing(); }

public slots:
    // Cancel, Escape and the title bar's close: the port is closed and the dialog goes.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QGroupBox* OptionFrame(int group);
    QGroupBox* SerialPortFrame(SerialDeviceListing devices);
    // The device list follows the ticked port; a choice is that port's device from now on.
    void ShowPortDevice();
    void DeviceChosen(const std::string& name);
    void ShowDeviceLabel(int port, const std::string& device);
    QGroupBox* ResolutionFrame();
    QGroupBox* TestFrame();
    void Ok();

    // TabletConfigView
    void ShowForm(const TabletConfigForm& form) override;
    void ShowSize(const std::string& widthCaption, const std::string& width, const std::string& heightCaption,
                  const std::string& height) override;
    void SetTestText(const std::string& control, const std::string& text) override;
    void ShowTestPanel(bool visible, const std::string& caption) override;
    void SetTestButtonCaption(const std::string& caption) override;
    void SetEditingEnabled(bool enabled) override;

    Session& session_;
    Help& help_;
    std::unique_ptr<TabletConfig> config_;
    std::unique_ptr<TabletAccuracyField> accuracy_;
    // True while the form is being filled, so that filling it is not taken for the user's clicks.
    bool loading_ = false;

    std::array<QButtonGroup*, ConfigGroupCount> groups_{};
    std::array<QGroupBox*, ConfigGroupCount> frames_{};
    std::array<QLabel*, 2> deviceLabels_{};
    SerialDeviceChooser* deviceChooser_ = nullptr;
    QGroupBox* resolutionFrame_ = nullptr;
    QRadioButton* lpi_ = nullptr;
    QRadioButton* lpmm_ = nullptr;
    QLineEdit* resolution_ = nullptr;
    QLabel* widthCaption_ = nullptr;
    QLabel* heightCaption_ = nullptr;
    QLineEdit* width_ = nullptr;
    QLineEdit* height_ = nullptr;
    QLineEdit* setup_ = nullptr;
    QCheckBox* inches_ = nullptr;
    QGroupBox* testFrame_ = nullptr;
    QLineEdit* x_ = nullptr;
    QLineEdit* y_ = nullptr;
    QLineEdit* button_ = nullptr;
    QLineEdit* status_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* helpButton_ = nullptr;
    QPushButton* test_ = nullptr;
};

} // namespace kestrava
