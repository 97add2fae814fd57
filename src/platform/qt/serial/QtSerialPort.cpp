#include "platform/qt/serial/QtSerialPort.h"

#include "platform/DeviceAccess.h"
#include "platform/SerialLineSettings.h"
#include "platform/qt/serial/ModemLineWatch.h"

#include <QTimer>
#include <algorithm>
#include <optional>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/serial.h>
#endif

namespace kestrava {

namespace {

std::string Describe(const QSerialPort& port) {
    return port.errorString().toStdString();
}

} // namespace

QtSerialPort::QtSerialPort(std::function<std::string(int port)> deviceForPort, QObject* parent)
    : QObject(parent), deviceForPort_(std::move(deviceForPort)), port_(new QSerialPort(this)),
      linePoll_(new QTimer(this)) {
    ParseSettings(settingsText_, line_);
    port_->setReadBufferSize(static_cast<qint64>(PortBufferLimit));
    linePoll_->setInterval(LinePollMilliseconds);
    connect(linePoll_, &QTimer::timeout, this, &QtSerialPort::PollLines);
    connect(port_, &QSerialPort::readyRead, this, &QtSerialPort::OnReadyRead);
    connect(port_, &QSerialPort::bytesWritten, this, &QtSerialPort::OnBytesWritten);
    connect(port_, &QSerialPort::errorOccurred, this, &QtSerialPort::OnErrorOccurred);
}

QtSerialPort::~QtSerialPort() {
    listener_ = nullptr;
    Close();
}

void QtSerialPort::SetListener(SerialPortListener* listener) {
    listener_ = listener;
}

void QtSerialPort::SetCommPort(int port) {
    commPort_ = port;
}
int QtSerialPort::CommPort() const {
    return commPort_;
}
std::string QtSerialPort::DeviceName(int port) const {
    return deviceForPort_ ? deviceForPort_(port) : std::string();
}

bool QtSerialPort::ParseSettings(const std::string& text, LineSettings& out) {
    const std::optional<SerialLineSettings> parsed = ParseSerialLineSettings(text);
    if (!parsed) return false;
    LineSettings line;
    line.baud = static_cast<qint32>(parsed->Baud);
    switch (parsed->Parity) {
    case 'N':
        line.parity = QSerialPort::NoParity;
        break;
    case 'E':
        line.parity = QSerialPort::EvenParity;
        break;
    case 'M':
        line.parity = QSerialPort::MarkParity;
        break;
    case 'S':
        line.parity = QSerialPort::SpaceParity;
        break;
    default:
        line.parity = QSerialPort::OddParity;
        break;
    }
    line.dataBits = static_cast<QSerialPort::DataBits>(parsed->DataBits);
    line.stopBits = parsed->StopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop;
    out = line;
    return true;
}

bool QtSerialPort::ApplyLineSettings(const LineSettings& line) {
    bool ok = port_->setBaudRate(line.baud);
    const bool parityOk = port_->setParity(line.parity);
    const bool bitsOk = port_->setDataBits(line.dataBits);
    ok = port_->setStopBits(line.stopBits) && ok;
    // A pseudo-terminal has no line: Linux keeps it at 8 bits without parity whatever is asked, and the
    // bytes pass unchanged, so those two refusals are no reason to fail there.
    if (!pseudoTerminal_) ok = ok && parityOk && bitsOk;
    if (port_->isOpen()) TuneTerminal();
    return ok;
}

void QtSerialPort::SetSettings(const std::string& settings) {
    LineSettings line;
    if (!ParseSettings(settings, line))
        throw SerialError(serial_error::DeviceUnavailable, "Invalid port settings: " + settings);
    if (port_->isOpen() && !ApplyLineSettings(line)) {
        const std::string why = Describe(*port_);
        port_->clearError();
        ApplyLineSettings(line_);
        throw SerialError(serial_error::DeviceUnavailable,
                          "The port cannot use the settings " + settings + ": " + why);
    }
    line_ = line;
    settingsText_ = settings;
}

std::string QtSerialPort::Settings() const {
    return settingsText_;
}

bool QtSerialPort::ApplyHandshaking(int mode) {
    static constexpr QSerialPort::FlowControl kFlow[] = {
        QSerialPort::NoFlowControl, QSerialPort::SoftwareControl, QSerialPort::HardwareControl};
    return port_->setFlowControl(kFlow[mode]);
}

void QtSerialPort::SetHandshaking(int mode) {
    if (mode < 0 || mode > 2)
        throw SerialError(serial_error::DeviceUnavailable, "Invalid handshaking " + std::to_string(mode));
    if (!ApplyHandshaking(mode) && port_->isOpen()) {
        const std::string why = Describe(*port_);
        port_->clearError();
        ApplyHandshaking(handshaking_);
        throw SerialError(serial_error::DeviceUnavailable, "The port cannot use this handshaking: " + why);
    }
    handshaking_ = mode;
}

int QtSerialPort::Handshaking() const {
    return handshaking_;
}

bool QtSerialPort::PortOpen() const {
    return port_->isOpen();
}

void QtSerialPort::SetPortOpen(bool open) {
    if (open)
        Open();
    else
        Close();
}

void QtSerialPort::Open() {
    if (port_->isOpen()) throw SerialError(serial_error::PortAlreadyOpen, "Port already open");
    const std::string device = DeviceName(commPort_);
    if (!DevicePresent(device)) throw SerialError(serial_error::DeviceUnavailable, MissingDeviceDetail(device));

    port_->setPortName(QString::fromStdString(device));
    ApplyLineSettings(line_);
    ApplyHandshaking(handshaking_);
    if (!port_->open(QIODevice::ReadWrite)) {
        const QSerialPort::SerialPortError error = port_->error();
        const std::string why = Describe(*port_);
        port_->clearError();
        // Qt says PermissionError both when another process holds the device (its lock file, or the
        // terminal's exclusive mode) and when this user may not use it. A device we are allowed to
        // read and write that still refuses us is held by someone else.
        if (error == QSerialPort::PermissionError) {
            if (::access(device.c_str(), R_OK | W_OK) == 0)
                throw SerialError(serial_error::PortInUse,
                                  device + " is in use by another program (" + why + ")");
            throw SerialError(serial_error::DeviceUnavailable, PermissionHintFor(device));
        }
        throw SerialError(serial_error::DeviceUnavailable, "Cannot open " + device + ": " + why);
    }
    // Qt's lock file keeps out programs that use lock files; an advisory lock on the device itself keeps
    // out (and is kept out by) those that lock with flock. Held until the port closes.
    if (::flock(static_cast<int>(port_->handle()), LOCK_EX | LOCK_NB) != 0) {
        port_->close();
        port_->clearError();
        throw SerialError(serial_error::PortInUse, device + " is in use by another program (it is locked)");
    }
    losing_ = false;
    struct stat opened {};
    pseudoTerminal_ = ::fstat(static_cast<int>(port_->handle()), &opened) == 0 && S_ISCHR(opened.st_mode) &&
                      major(opened.st_rdev) >= 136 && major(opened.st_rdev) <= 143;
    TuneTerminal();
    port_->clear(QSerialPort::AllDirections);
    input_.clear();
    marks_.Reset();
    StartLineWatch();
}

void QtSerialPort::Close() {
    linePoll_->stop();
    lineWatch_.reset(); // before the device closes: the watch waits on it
    pseudoTerminal_ = false;
    if (port_->isOpen()) port_->close();
    port_->clearError();
    input_.clear();
    marks_.Reset();
}

void QtSerialPort::SetWakeThreshold(std::size_t bytes) {
    bytes = std::clamp<std::size_t>(bytes, 1, 255);
    if (bytes == wakeThreshold_) return;
    wakeThreshold_ = bytes;
    if (port_->isOpen()) TuneTerminal();
}

// Parity and framing errors and breaks are marked in the received stream (0xFF 0x00 ...) so that they
// can be told from data; Qt leaves the terminal set to ignore them. The terminal reports the line
// readable only once the wake threshold's bytes have come (reads stay non-blocking): Qt would otherwise
// wake for every byte of a slow line.
void QtSerialPort::TuneTerminal() {
    const int fd = static_cast<int>(port_->handle());
    termios tio{};
    if (fd < 0 || ::tcgetattr(fd, &tio) != 0) return;
    tio.c_iflag &= ~static_cast<tcflag_t>(IGNPAR | IGNBRK | BRKINT | ISTRIP);
    tio.c_iflag |= INPCK | PARMRK;
    tio.c_cc[VMIN] = static_cast<cc_t>(wakeThreshold_);
    tio.c_cc[VTIME] = 0;
    ::tcsetattr(fd, TCSANOW, &tio);
}

void QtSerialPort::Output(const std::string& bytes) {
    if (!port_->isOpen()) throw SerialError(serial_error::DeviceUnavailable, "Port is closed");
    if (bytes.empty()) return;
    if (port_->write(bytes.data(), static_cast<qint64>(bytes.size())) < 0)
        LoseDevice("Write failed: " + Describe(*port_));
}

std::size_t QtSerialPort::OutBufferCount() const {
    return port_->isOpen() ? static_cast<std::size_t>(port_->bytesToWrite()) : 0;
}

void QtSerialPort::ClearOutBuffer() {
    if (port_->isOpen()) port_->clear(QSerialPort::Output);
}

std::size_t QtSerialPort::InBufferCount() const {
    return input_.size();
}

void QtSerialPort::ClearInBuffer() {
    input_.clear();
    if (port_->isOpen()) {
        port_->clear(QSerialPort::Input);
        marks_.Reset();
    }
}

std::string QtSerialPort::Input() {
    std::string bytes;
    bytes.swap(input_);
    return bytes;
}

int QtSerialPort::CommEvent() const {
    return commEvent_;
}

void QtSerialPort::OnReadyRead() {
    if (!port_->isOpen()) return;
    const QByteArray chunk = port_->readAll();
    RaiseAll(CounterEvents());
    if (!port_->isOpen()) return; // a listener closed the port
    bool grew = false;
    for (const auto& piece :
         marks_.Feed(std::string_view(chunk.constData(), static_cast<std::size_t>(chunk.size())))) {
        switch (piece.K) {
        case LineErrorMarks::Piece::Data:
            input_ += piece.Bytes;
            grew = true;
            break;
        case LineErrorMarks::Piece::Break:
            Raise(comm_event::Break);
            break;
        case LineErrorMarks::Piece::BadByte:
            // The mark does not say which; with parity on, a parity error is the likelier one.
            Raise(line_.parity == QSerialPort::NoParity ? comm_event::FrameError : comm_event::ParityError);
            break;
        }
        if (!port_->isOpen()) return; // a listener closed the port
    }
    // Nobody reads while a message box is up, and a tablet's old reports are worth nothing: the newest
    // bytes are kept, so memory stays the same under any flood.
    if (input_.size() > InBufferLimit) input_.erase(0, input_.size() - InBufferLimit);
    if (grew && listener_) listener_->OnBytesReceived();
    // Bytes that came while the listener was busy are not announced again, and a full buffer stops
    // the port reading: take them from the event loop.
    if (port_->isOpen() && port_->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &QtSerialPort::OnReadyRead, Qt::QueuedConnection);
}

std::size_t QtSerialPort::PortBufferedBytes() const {
    return port_->isOpen() ? static_cast<std::size_t>(port_->bytesAvailable()) : 0;
}

void QtSerialPort::OnBytesWritten() {
    if (port_->isOpen() && port_->bytesToWrite() == 0 && listener_) listener_->OnOutputDrained();
}

void QtSerialPort::OnErrorOccurred(QSerialPort::SerialPortError error) {
    if (!port_->isOpen()) return;
    switch (error) {
    case QSerialPort::ResourceError:
    case QSerialPort::ReadError:
    case QSerialPort::WriteError:
        LoseDevice(Describe(*port_));
        break;
    default:
        break;
    }
}

void QtSerialPort::LoseDevice(const std::string& reason) {
    if (losing_) return;
    losing_ = true;
    // Closed from the event loop, not from inside Qt's notifier that reported the failure.
    QTimer::singleShot(0, this, [this, reason] {
        if (!losing_) return;
        losing_ = false;
        if (!port_->isOpen()) return;
        Close();
        // An unplugged adapter takes its device node (and its stable link) with it.
        const std::string device = DeviceName(commPort_);
        const std::string why = DevicePresent(device) ? reason : MissingDeviceDetail(device) + "\r\n" + reason;
        if (listener_) listener_->OnDeviceLost(why);
    });
}

void QtSerialPort::Raise(int eventCode) {
    commEvent_ = eventCode;
    if (listener_) listener_->OnComm(eventCode);
}

std::vector<int> QtSerialPort::LineChangeEvents(int oldBits, int newBits) {
    std::vector<int> events;
    const int changed = oldBits ^ newBits;
    if (changed & TIOCM_CTS) events.push_back(comm_event::CtsChange);
    if (changed & TIOCM_DSR) events.push_back(comm_event::DsrChange);
    if (changed & TIOCM_CAR) events.push_back(comm_event::CdChange);
    if ((changed & TIOCM_RNG) && (newBits & TIOCM_RNG)) events.push_back(comm_event::Ring);
    return events;
}

bool QtSerialPort::LinePollActive() const {
    return linePoll_->isActive();
}

bool QtSerialPort::LineWaitActive() const {
    return lineWatch_ && lineWatch_->Waiting();
}

void QtSerialPort::StartLineWatch() {
    const int fd = static_cast<int>(port_->handle());
    int bits = 0;
    pinsReadable_ = ::ioctl(fd, TIOCMGET, &bits) == 0;
    lastPins_ = bits;
#ifdef __linux__
    serial_icounter_struct counts{};
    countersReadable_ = ::ioctl(fd, TIOCGICOUNT, &counts) == 0;
    lastOverruns_ = counts.overrun;
    lastBufferOverruns_ = counts.buf_overrun;
#else
    countersReadable_ = false;
#endif
    if (!pinsReadable_) return;
    lineWatch_ = std::make_unique<ModemLineWatch>(
        ModemLineWatch::LinesOf(fd), [this] { PollLines(); },
        [this] {
            if (port_->isOpen() && pinsReadable_) linePoll_->start();
        });
}

std::vector<int> QtSerialPort::LineEvents() {
    std::vector<int> events;
    if (!pinsReadable_) return events;
    int bits = 0;
    if (::ioctl(static_cast<int>(port_->handle()), TIOCMGET, &bits) == 0) {
        events = LineChangeEvents(lastPins_, bits);
        lastPins_ = bits;
    } else {
        pinsReadable_ = false;
    }
    return events;
}

std::vector<int> QtSerialPort::CounterEvents() {
    std::vector<int> events;
#ifdef __linux__
    if (!countersReadable_) return events;
    serial_icounter_struct counts{};
    if (::ioctl(static_cast<int>(port_->handle()), TIOCGICOUNT, &counts) == 0) {
        if (counts.overrun != lastOverruns_) events.push_back(comm_event::Overrun);
        if (counts.buf_overrun != lastBufferOverruns_) events.push_back(comm_event::RxOverflow);
        lastOverruns_ = counts.overrun;
        lastBufferOverruns_ = counts.buf_overrun;
    } else {
        countersReadable_ = false;
    }
#endif
    return events;
}

void QtSerialPort::RaiseAll(const std::vector<int>& events) {
    for (int code : events) {
        Raise(code);
        if (!port_->isOpen()) return;
    }
}

// A line changed (the watch woke) or the slow poll came round.
void QtSerialPort::PollLines() {
    if (!port_->isOpen()) {
        linePoll_->stop();
        return;
    }
    std::vector<int> events = LineEvents();
    for (int code : CounterEvents()) events.push_back(code);
    if (!pinsReadable_) linePoll_->stop();
    RaiseAll(events);
}

} // namespace kestrava
