/*
 * Holds serial traffic in memory: received bytes wait to be read, sent ones to be drained, and a
 * listener, if set, is called after the state has changed.
 */
#include "support/FakeSerialPort.h"

namespace kestrava::testing {

void FakeSerialPort::SetPortOpen(bool open) {
    if (open) {
        if (open_) throw SerialError(serial_error::PortAlreadyOpen, "Port already open");
        if (FailNextOpenWith != 0) {
            // Reset before the throw, so only one open fails and a retry can succeed.
            int n = FailNextOpenWith;
            FailNextOpenWith = 0;
            throw SerialError(n, "Fake open failure");
        }
        open_ = true;
        ++OpenCount;
        in_.clear();
        out_.clear();
    } else if (open_) {
        open_ = false;
        ++CloseCount;
        in_.clear();
        out_.clear();
    }
}

void FakeSerialPort::Output(const std::string& bytes) {
    if (!open_) throw SerialError(serial_error::DeviceUnavailable, "Port is closed");
    Sent += bytes;
    out_ += bytes;
    if (AutoDrain) DrainOutput();
}

std::string FakeSerialPort::Input() {
    std::string s;
    s.swap(in_);
    return s;
}

void FakeSerialPort::Receive(const std::string& bytes) {
    if (!open_) return;
    in_ += bytes;
    if (listener_) listener_->OnBytesReceived();
}

void FakeSerialPort::DrainOutput() {
    bool had = !out_.empty();
    // Emptied before the call, so bytes the listener sends from it are not wiped.
    out_.clear();
    if (had && listener_) listener_->OnOutputDrained();
}

void FakeSerialPort::RaiseEvent(int code) {
    event_ = code;
    if (listener_) listener_->OnComm(code);
}

void FakeSerialPort::LoseDevice(const std::string& why) {
    if (!open_) return;
    // Not counted as a close: CloseCount stays put, and a later SetPortOpen(false) does nothing.
    open_ = false;
    in_.clear();
    out_.clear();
    if (listener_) listener_->OnDeviceLost(why);
}

} // namespace kestrava::testing
