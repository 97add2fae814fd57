#pragma once
#include "digitiser/DigitiserReader.h"
#include "digitiser/DigitiserState.h"
#include "platform/Dialogs.h"
#include "platform/DisplayModel.h"
#include "platform/SerialPort.h"
#include "platform/SettingsRecord.h"

#include <functional>
#include <string>

namespace kestrava {

// The serial connection to the tablet: configures, opens and primes the port from the settings,
// resends the setup string on Reset Tablet, handles the component's events and closes the port.
// The wait for the output buffer is a state that the component's "drained" notice moves on.
class SerialLink : public SerialPortListener {
public:
    using PrimedCallback = std::function<void(bool ok)>;
    using StatusSink = std::function<void(const std::string& text)>;

    SerialLink(SerialPort& port, DigitiserState& state, const SettingsRecord& settings, DisplayModel& model,
               Dialogs& dialogs, DigitiserReader& reader);
    ~SerialLink() override;

    // "9600,O,8,1" from Baud Rate, Parity, Data Bits and Stop Bits.
    static std::string PortSettings(const SettingsRecord& settings);

    // Port number, settings, handshaking; the already-open test; open; send the expanded setup string;
    // then `done(true)` once the output buffer is empty. With `showStatus` (the measuring Start) the
    // steps show "SetPort" and "InitString" in TxtStatus. Every failure shows its message, leaves the
    // port closed (unless it was open before the already-open test) and calls `done(false)`; the
    // already-open refusal also sets `Running` false. A setup string that cannot be expanded is refused
    // before the port is opened.
    void OpenAndPrime(bool showStatus, PrimedCallback done);
    // Reset Tablet: settings and handshaking again; in Format7 nothing more; else open if closed
    // (no check, no message), "InitString", send the setup string. Failures show their messages.
    void ResetTablet();
    // Closes the port when it is open; a pending wait for the output buffer ends with `done(false)`.
    void CloseIfOpen();
    // Forgets a pending wait for the output buffer (its callback is never called).
    void CancelPending();
    bool IsPriming() const;

    // While MeasureStatus is "Testing" the event texts go here instead of TxtStatus.
    void SetTestStatusSink(StatusSink sink);

    // SerialPortListener
    void OnComm(int eventCode) override;
    void OnBytesReceived() override;
    void OnOutputDrained() override;
    void OnDeviceLost(const std::string& reason) override;

private:
    std::string PortText() const;
    void ReportFailure(int number, const std::string& description); // message, then the port is closed
    void ClosePort();                                // when open; the pending wait is left alone
    void ShowStatus(const std::string& text);        // the test panel while testing, else TxtStatus + Light1
    void CheckDrained();                             // ends the wait once the output buffer is empty
    void FinishPending(bool ok);

    SerialPort& port_;
    DigitiserState& state_;
    const SettingsRecord& settings_;
    DisplayModel& model_;
    Dialogs& dialogs_;
    DigitiserReader& reader_;
    StatusSink testSink_;
    PrimedCallback pending_;
};

} // namespace kestrava
