#include "digitiser/SerialLink.h"

#include "digitiser/SerialMessages.h"
#include "digitiser/SetupString.h"
#include "platform/Numbers.h"

#include <utility>

namespace kestrava {

namespace {
constexpr const char* PointerFormat = "Format7";
constexpr const char* TestingStatus = "Testing";
// Shown where the event texts go when the device vanishes under an open port.
constexpr const char* PortClosedStatus = "Port closed";

int WholeNumber(const std::string& text) { return static_cast<int>(numbers::Read(text)); }
} // namespace

SerialLink::SerialLink(SerialPort& port, DigitiserState& state, const SettingsRecord& settings, DisplayModel& model,
                       Dialogs& dialogs, DigitiserReader& reader)
    : port_(port), state_(state), settings_(settings), model_(model), dialogs_(dialogs), reader_(reader) {
    port_.SetListener(this);
}

SerialLink::~SerialLink() { port_.SetListener(nullptr); }

std::string SerialLink::PortSettings(const SettingsRecord& settings) {
    return settings.BaudRate + "," + settings.Parity + "," + settings.DataBits + "," + settings.StopBits;
}

std::string SerialLink::PortText() const { return settings_.ComPort; }

void SerialLink::OpenAndPrime(bool showStatus, PrimedCallback done) {
    bool sent = false;
    try {
        if (showStatus) model_.SetText("TxtStatus", "SetPort");
        port_.SetCommPort(WholeNumber(settings_.ComPort));
        port_.SetSettings(PortSettings(settings_));
        port_.SetHandshaking(WholeNumber(settings_.Handshaking));
        if (port_.PortOpen()) {
            // Someone else in this program has the port: leave it as it is, and the owner's run is off.
            dialogs_.Message(serial_messages::AlreadyOpenBeforeOpening(PortText()));
            state_.Running = false;
        } else {
            // A setup string that cannot be expanded is refused before the port is touched, so a
            // refusal never leaves it open and half primed.
            const ExpandedSetup setup = ExpandSetupString(settings_.SetupString);
            if (!setup.Ok) {
                dialogs_.Message(setup.Error);
            } else {
                port_.SetPortOpen(true);
                if (showStatus) model_.SetText("TxtStatus", "InitString");
                port_.Output(setup.Text);
                sent = true;
            }
        }
    } catch (const SerialError& e) {
        ReportFailure(e.Number, e.what());
    }
    // The callbacks run outside the handler, so a failure of theirs is never taken for one of ours.
    if (!sent) {
        if (done) done(false);
        return;
    }
    pending_ = std::move(done);
    CheckDrained();
}

void SerialLink::ResetTablet() {
    try {
        port_.SetSettings(PortSettings(settings_));
        port_.SetHandshaking(WholeNumber(settings_.Handshaking));
        if (settings_.Emulation == PointerFormat) return;
        const ExpandedSetup setup = ExpandSetupString(settings_.SetupString);
        if (!setup.Ok) {
            dialogs_.Message(setup.Error);
            return;
        }
        if (!port_.PortOpen()) port_.SetPortOpen(true);
        model_.SetText("TxtStatus", "InitString");
        port_.Output(setup.Text);
    } catch (const SerialError& e) {
        ReportFailure(e.Number, e.what());
    }
}

void SerialLink::CloseIfOpen() {
    ClosePort();
    // A wait for the output buffer cannot end well once the port is shut.
    FinishPending(false);
}

void SerialLink::CancelPending() { pending_ = nullptr; }

bool SerialLink::IsPriming() const { return static_cast<bool>(pending_); }

void SerialLink::SetTestStatusSink(StatusSink sink) { testSink_ = std::move(sink); }

void SerialLink::OnComm(int eventCode) {
    const std::string text = serial_messages::EventText(eventCode);
    port_.ClearInBuffer();
    port_.ClearOutBuffer();
    ShowStatus(text);
    // Emptying the send buffer also ends a wait for it.
    CheckDrained();
}

void SerialLink::OnBytesReceived() { reader_.BytesReceived(); }

void SerialLink::OnOutputDrained() { CheckDrained(); }

void SerialLink::OnDeviceLost(const std::string& reason) {
    ClosePort();
    ShowStatus(PortClosedStatus);
    PrimedCallback done = std::move(pending_);
    pending_ = nullptr;
    const int port = WholeNumber(settings_.ComPort);
    dialogs_.Message(serial_messages::DeviceLost(PortText(), port_.DeviceName(port)), "Kestrava", MessageButtons::Ok,
                     MessageIcon::None, reason);
    reader_.PortFailed();
    if (done) done(false);
}

void SerialLink::ReportFailure(int number, const std::string& description) {
    if (serial_messages::IsPortFailure(number)) {
        dialogs_.Message(serial_messages::ForFailure(number, PortText(), description), "Kestrava", MessageButtons::Ok,
                         MessageIcon::None, serial_messages::FailureDetails(number, description));
    } else {
        // An unknown fault still leaves the program running, so the user keeps every measurement.
        dialogs_.Message(serial_messages::Generic(number, description), "Kestrava", MessageButtons::Ok,
                         MessageIcon::Critical);
    }
    ClosePort();
    reader_.PortFailed();
}

void SerialLink::ClosePort() {
    try {
        if (port_.PortOpen()) port_.SetPortOpen(false);
    } catch (const SerialError&) {
        // Closing is the way out of a failure; a port that will not even close is left to the next open.
    }
}

void SerialLink::ShowStatus(const std::string& text) {
    if (state_.MeasureStatus == TestingStatus && testSink_) {
        testSink_(text);
        return;
    }
    model_.SetText("TxtStatus", text);
    if (model_.Colour("Light1") != colours::Red) model_.SetColour("Light1", colours::Red);
}

void SerialLink::CheckDrained() {
    if (pending_ && port_.OutBufferCount() == 0) FinishPending(true);
}

void SerialLink::FinishPending(bool ok) {
    PrimedCallback done = std::move(pending_);
    pending_ = nullptr;
    if (done) done(ok);
}

} // namespace kestrava
