#pragma once
#include "platform/SerialDevices.h"

#include <vector>

namespace kestrava::testing {

// The devices a test says are plugged in.
class FakeSerialDeviceSource : public SerialDeviceSource {
public:
    std::vector<SerialDeviceInfo> Present() override {
        ++Listed;
        return Devices;
    }
    std::vector<SerialDeviceInfo> Devices;
    int Listed = 0;
};

} // namespace kestrava::testing
