#pragma once
#include <cstddef>
#include <stdexcept>
#include <string>

namespace kestrava {

// Failures of the serial component, told apart by number.
namespace serial_error {
inline constexpr int DeviceUnavailable = 68; // no such device, or it cannot be used
inline constexpr int PortAlreadyOpen = 8005; // this program has the port open already
inline constexpr int PortInUse = 8013;       // another process holds the device
inline constexpr int DeviceLost = 8020;      // the device went away while open (read or write failed)
} // namespace serial_error

class SerialError : public std::runtime_error {
public:
    SerialError(int number, const std::string& description) : std::runtime_error(description), Number(number) {}
    int Number;
};

// Event codes raised by the component: line-state changes and line errors.
namespace comm_event {
inline constexpr int SendThreshold = 1, ReceiveThreshold = 2, CtsChange = 3, DsrChange = 4, CdChange = 5,
                     Ring = 6;
inline constexpr int Break = 1001, CtsTimeout = 1002, DsrTimeout = 1003, FrameError = 1004, Overrun = 1006,
                     CdTimeout = 1007, RxOverflow = 1008, ParityError = 1009, TxFull = 1010;
} // namespace comm_event

// Told what happens on the line, so that nothing has to poll.
class SerialPortListener {
public:
    virtual ~SerialPortListener() = default;
    virtual void OnComm(int eventCode) = 0;     // CommEvent raised
    virtual void OnBytesReceived() = 0;          // InBufferCount grew
    virtual void OnOutputDrained() = 0;          // OutBufferCount reached 0
    virtual void OnDeviceLost(const std::string& reason) = 0; // read or write failed; the port is closed
};

// The serial communications component, one instance for the whole program.
class SerialPort {
public:
    virtual ~SerialPort() = default;
    virtual void SetListener(SerialPortListener* listener) = 0;

    virtual void SetCommPort(int port) = 0; // 1 or 2
    virtual int CommPort() const = 0;
    // The device that CommPort opens, for messages and the configuration dialog.
    virtual std::string DeviceName(int port) const = 0;
    // "9600,O,8,1": takes effect at once, also on an open port. Throws SerialError(68) for a text it
    // cannot apply.
    virtual void SetSettings(const std::string& settings) = 0;
    virtual std::string Settings() const = 0;
    virtual void SetHandshaking(int mode) = 0; // 0 none, 1 XON/XOFF, 2 RTS/CTS
    virtual int Handshaking() const = 0;

    virtual bool PortOpen() const = 0;
    // Opens (true) or closes (false). Opening throws SerialError 68, 8005 or 8013.
    virtual void SetPortOpen(bool open) = 0;

    // Queues bytes (one char per byte, 0 to 255) for sending.
    virtual void Output(const std::string& bytes) = 0;
    virtual std::size_t OutBufferCount() const = 0;
    virtual void ClearOutBuffer() = 0;
    virtual std::size_t InBufferCount() const = 0;
    virtual void ClearInBuffer() = 0;
    // Everything received and not yet read, removed from the buffer.
    virtual std::string Input() = 0;
    virtual int CommEvent() const = 0;

    // A hint, 1 to 255 bytes: the listener need not hear of received bytes until this many wait. A
    // reader that wants whole bursts sets it to their length, so that a slow line wakes the program
    // once a burst rather than once a byte. Kept across closing and opening; 1 until set.
    virtual void SetWakeThreshold(std::size_t bytes) = 0;
};

} // namespace kestrava
