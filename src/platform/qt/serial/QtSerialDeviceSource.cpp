#include "platform/qt/serial/QtSerialDeviceSource.h"

#include <QSerialPortInfo>

#include <fstream>

namespace kestrava {

namespace {

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

} // namespace

bool QtSerialDeviceSource::Wanted(const std::string& name, const std::string& sysTtyFolder) {
    if (StartsWith(name, "ttyUSB") || StartsWith(name, "ttyACM")) return true;
    if (!StartsWith(name, "ttyS")) return false;
    // The kernel makes a ttyS name for every possible built-in port; only those with a UART can carry a line.
    std::ifstream type(sysTtyFolder + "/" + name + "/type");
    int uart = -1;
    if (!(type >> uart)) return true; // nothing to say otherwise
    return uart != 0;
}

std::vector<SerialDeviceInfo> QtSerialDeviceSource::Present() {
    std::vector<SerialDeviceInfo> devices;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        if (!Wanted(info.portName().toStdString())) continue;
        SerialDeviceInfo device;
        device.Path = info.systemLocation().toStdString();
        device.Description = info.description().toStdString();
        device.Maker = info.manufacturer().toStdString();
        device.SerialNumber = info.serialNumber().toStdString();
        devices.push_back(std::move(device));
    }
    return devices;
}

} // namespace kestrava
