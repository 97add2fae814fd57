#pragma once
#include "platform/SerialPort.h"

#include <string>
#include <vector>

namespace kestrava::testing {

// A serial port that tests feed by hand. Opening can be made to fail with a chosen error number;
// output is recorded and drains only when the test says so (or at once with AutoDrain).
class FakeSerialPort : public SerialPort {
public:
    void SetListener(SerialPortListener* listener) override { listener_ = listener; }
    void SetCommPort(int port) override { commPort_ = port; }
    int CommPort() const override { return commPort_; }
    std::string DeviceName(int port) const override { return "/dev/fake" + std::to_string(port); }
    void SetSettings(const std::string& settings) override {
        settings_ = settings;
        SettingsWrites.push_back(settings);
    }
    std::string Settings() const override { return settings_; }
    void SetHandshaking(int mode) override { handshaking_ = mode; }
    int Handshaking() const override { return handshaking_; }
    bool PortOpen() const override { return open_; }
    void SetPortOpen(bool open) override;
    void Output(const std::string& bytes) override;
    std::size_t OutBufferCount() const override { return out_.size(); }
    void ClearOutBuffer() override { out_.clear(); }
    std::size_t InBufferCount() const override { return in_.size(); }
    void ClearInBuffer() override { in_.clear(); }
    std::string Input() override;
    int CommEvent() const override { return event_; }
    void SetWakeThreshold(std::size_t bytes) override { WakeThreshold = bytes; }
    std::size_t WakeThreshold = 1;

    // Test controls.
    void Receive(const std::string& bytes);  // bytes arrive on the line
    void DrainOutput();                      // the queued output leaves the buffer
    void RaiseEvent(int code);               // the component raises a comm event
    void LoseDevice(const std::string& why); // the device goes away while open
    int FailNextOpenWith = 0;                // SerialError number thrown by the next open, 0 = none
    bool AutoDrain = true;
    std::string Sent;                        // every byte ever written
    std::vector<std::string> SettingsWrites;
    int OpenCount = 0;
    int CloseCount = 0;

private:
    SerialPortListener* listener_ = nullptr;
    int commPort_ = 1;
    std::string settings_ = "9600,N,8,1";
    int handshaking_ = 0;
    bool open_ = false;
    std::string in_, out_;
    int event_ = 0;
};

} // namespace kestrava::testing
