#pragma once
#include "calibration/CaptureView.h"

#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kestrava {

// DlgScale: guides a two-point capture (scale or slope). It stays on top of the main window without
// blocking it, so the tablet and the main window keep working while it is shown. One instance lives
// beside the main window; the capture opens and closes it.
class ScaleDialog : public QDialog, public CaptureView {
    Q_OBJECT
public:
    explicit ScaleDialog(QWidget* mainWindow);

    // `ok` receives the text of DistBox on OK or Enter (the capture refuses a value by emptying the
    // box); `closed` hears the dialog being closed by the user rather than by the capture.
    void SetHandlers(std::function<bool(const std::string&)> ok, std::function<void()> closed);

    // CaptureView
    void Open(const std::string& caption, const std::string& description, const std::string& instruction) override;
    void SetInstruction(const std::string& instruction) override;
    void AskValue(const std::string& instruction) override;
    void EmptyValue() override;
    void Close() override;

public slots:
    // The title bar's close and Escape end up here.
    void reject() override;

private:
    void Ok();

    QLabel* description_ = nullptr;
    QLabel* instruction_ = nullptr;
    QLineEdit* value_ = nullptr;
    QPushButton* ok_ = nullptr;
    std::function<bool(const std::string&)> onOk_;
    std::function<void()> onClosed_;
};

} // namespace kestrava
