#pragma once
#include "platform/SerialDevices.h"

namespace kestrava {

// The serial devices Qt Serial Port finds: built-in ports that have a UART (ttyS*), USB serial
// adapters (ttyUSB*) and USB modems and boards (ttyACM*).
class QtSerialDeviceSource : public SerialDeviceSource {
public:
    std::vector<SerialDeviceInfo> Present() override;

    // Whether a device of this name belongs in the list; for ttyS* the kernel's UART type (a file of
    // `sysTtyFolder`/NAME/type, 0 when there is no UART behind the name) decides.
    static bool Wanted(const std::string& name, const std::string& sysTtyFolder = "/sys/class/tty");
};

} // namespace kestrava
