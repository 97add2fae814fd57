#pragma once
// The least a Qt program can do with a tablet's stream, as the yardstick of SerialStreamBench: it reads
// the same pseudo-terminal the same way as the program (the terminal wakes it once 18 bytes wait; it
// takes everything, decodes the first report and empties the line for a fresh burst) and moves a cross
// on a white widget. Nothing else: no boxes, no lights, no history.
#include "digitiser/ReportDecoder.h"

#include <QPainter>
#include <QPaintEvent>
#include <QSerialPort>
#include <QWidget>

#include <functional>
#include <string>
#include <termios.h>

namespace kestrava::bench {

class ReferenceCross : public QWidget {
  public:
    static constexpr int BurstBytes = 18;
    static constexpr int Arm = 8; // pixels either side of the centre

    ReferenceCross(int format, std::function<void(const std::string& burst)> moved)
        : format_(format), moved_(std::move(moved)) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        resize(960, 640);
        QObject::connect(&port_, &QSerialPort::readyRead, this, [this] { OnReadyRead(); });
    }

    bool Open(const std::string& device, qint32 baud) {
        port_.setPortName(QString::fromStdString(device));
        port_.setBaudRate(baud);
        if (!port_.open(QIODevice::ReadWrite)) return false;
        termios tio{};
        const int fd = static_cast<int>(port_.handle());
        if (::tcgetattr(fd, &tio) == 0) {
            tio.c_cc[VMIN] = BurstBytes;
            tio.c_cc[VTIME] = 0;
            ::tcsetattr(fd, TCSANOW, &tio);
        }
        port_.clear(QSerialPort::Input);
        return true;
    }
    bool IsOpen() const { return port_.isOpen(); }
    long Reads = 0;

  protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.fillRect(event->rect(), Qt::white);
        painter.setPen(Qt::black);
        painter.drawLine(at_ - QPoint(Arm, 0), at_ + QPoint(Arm, 0));
        painter.drawLine(at_ - QPoint(0, Arm), at_ + QPoint(0, Arm));
    }

  private:
    QRect CrossBox() const { return QRect(at_ - QPoint(Arm, Arm), at_ + QPoint(Arm, Arm)); }

    void OnReadyRead() {
        buffer_ += port_.readAll().toStdString();
        if (buffer_.size() < BurstBytes) return;
        ++Reads;
        const DecodedReport d = DecodeBurst(format_, buffer_);
        const std::string burst = std::move(buffer_);
        buffer_.clear();
        port_.clear(QSerialPort::Input);
        if (d.Outcome != DecodeOutcome::Ok) return;
        const QRect before = CrossBox();
        at_ = QPoint(static_cast<int>(d.X / 2), height() - static_cast<int>(d.Y / 2));
        update(before | CrossBox());
        if (moved_) moved_(burst);
    }

    int format_;
    std::function<void(const std::string&)> moved_;
    QSerialPort port_;
    std::string buffer_;
    QPoint at_{-100, -100};
};

} // namespace kestrava::bench
