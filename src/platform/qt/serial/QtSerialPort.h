#pragma once
#include "platform/SerialPort.h"
#include "platform/LineErrorMarks.h"

#include <QObject>
#include <QSerialPort>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QTimer;

namespace kestrava {

class ModemLineWatch;

// The serial component on Qt Serial Port. Port 1 and 2 are mapped to device paths by the function
// given at construction (normally SerialDeviceFor on the settings file).
class QtSerialPort : public QObject, public SerialPort {
    Q_OBJECT
  public:
    explicit QtSerialPort(std::function<std::string(int port)> deviceForPort, QObject* parent = nullptr);
    ~QtSerialPort() override;

    void SetListener(SerialPortListener* listener) override;
    void SetCommPort(int port) override;
    int CommPort() const override;
    std::string DeviceName(int port) const override;
    void SetSettings(const std::string& settings) override;
    std::string Settings() const override;
    void SetHandshaking(int mode) override;
    int Handshaking() const override;
    bool PortOpen() const override;
    void SetPortOpen(bool open) override;
    void Output(const std::string& bytes) override;
    std::size_t OutBufferCount() const override;
    void ClearOutBuffer() override;
    std::size_t InBufferCount() const override;
    void ClearInBuffer() override;
    std::string Input() override;
    int CommEvent() const override;
    void SetWakeThreshold(std::size_t bytes) override;

    // Received bytes kept unread at most; older ones are dropped. Many bursts of 18 bytes.
    static constexpr std::size_t InBufferLimit = 1024;
    // Bytes the port itself holds at most before the program takes them. While a listener is still
    // inside its call (a message box up) Qt reads on but does not say so again, so without this bound
    // its own buffer grows with every byte of a flood; with it the terminal holds back the rest.
    static constexpr std::size_t PortBufferLimit = 64 * 1024;
    std::size_t PortBufferedBytes() const;

    // The modem lines are waited for on a thread of their own that wakes the program only when one
    // changes; the driver's error counters are read when bytes come (an overrun only happens then). Only
    // a driver that reads its lines but cannot wait for them is polled, at this slow interval. A
    // pseudo-terminal has neither lines nor counters.
    static constexpr int LinePollMilliseconds = 1000;
    bool LineWaitActive() const;
    bool LinePollActive() const;

    // Event codes for a change of the modem-line bits (TIOCM_CTS, TIOCM_DSR, TIOCM_CAR, TIOCM_RNG), in
    // the order CTS, DSR, CD, ring; ring only when the ring indicator comes on.
    static std::vector<int> LineChangeEvents(int oldBits, int newBits);

  private:
    struct LineSettings {
        qint32 baud = 9600;
        QSerialPort::Parity parity = QSerialPort::OddParity;
        QSerialPort::DataBits dataBits = QSerialPort::Data8;
        QSerialPort::StopBits stopBits = QSerialPort::OneStop;
    };
    static bool ParseSettings(const std::string& text, LineSettings& out);
    bool ApplyLineSettings(const LineSettings& line);
    bool ApplyHandshaking(int mode);
    void TuneTerminal();
    void Open();
    void Close();
    void OnReadyRead();
    void OnBytesWritten();
    void OnErrorOccurred(QSerialPort::SerialPortError error);
    void StartLineWatch();
    void PollLines();
    std::vector<int> LineEvents();
    std::vector<int> CounterEvents();
    void RaiseAll(const std::vector<int>& events);
    void Raise(int eventCode);
    void LoseDevice(const std::string& reason);

    std::function<std::string(int)> deviceForPort_;
    SerialPortListener* listener_ = nullptr;
    int commPort_ = 1;
    std::string settingsText_ = "9600,O,8,1";
    LineSettings line_;
    int handshaking_ = 0;
    std::size_t wakeThreshold_ = 1;
    int commEvent_ = 0;
    std::string input_;
    QSerialPort* port_ = nullptr;
    QTimer* linePoll_ = nullptr;
    std::unique_ptr<ModemLineWatch> lineWatch_;
    LineErrorMarks marks_;
    bool pinsReadable_ = false;
    int lastPins_ = 0;
    bool countersReadable_ = false;
    long lastOverruns_ = 0;
    long lastBufferOverruns_ = 0;
    bool losing_ = false;
    bool pseudoTerminal_ = false; // Unix98 pty: parity and data bits cannot be set
};

} // namespace kestrava
