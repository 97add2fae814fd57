#pragma once
#include "platform/SerialDevices.h"

#include <QComboBox>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QFileSystemWatcher;
class QTimer;

namespace kestrava {

// Where the device list comes from. Tests give their own source and folders; by default the list is
// Qt Serial Port's, with the system's stable names, refreshed when device files come and go.
struct SerialDeviceListing {
    SerialDeviceSource* Source = nullptr; // none: the devices Qt Serial Port finds
    std::string StableFolder = StableNameFolder;
    std::vector<std::string> WatchFolders = {"/dev", "/dev/serial", StableNameFolder};
};

// CboDevice: the serial devices present, for the port chosen beside it, and "Other..." to type a
// path. Says which name the user chose (the stable one where there is one); the list follows
// adapters being plugged in and out while it is shown.
class SerialDeviceChooser : public QComboBox {
    Q_OBJECT
public:
    // `askPath` asks for the path of another device (starting from the current one); nothing when cancelled.
    using AskPath = std::function<std::optional<std::string>(const std::string& current)>;
    SerialDeviceChooser(SerialDeviceListing listing, AskPath askPath, QWidget* parent = nullptr);
    ~SerialDeviceChooser() override;

    // Lists the devices with `current` (the name the port opens now) selected; a name that is not
    // among them is listed too: as the pseudo-terminal it leads to, else as not present.
    void ShowDevice(const std::string& current);
    const std::vector<SerialDeviceInfo>& Devices() const { return devices_; }

    static constexpr int RefreshDelayMs = 250; // device files come in bursts on plugging

signals:
    void DeviceChosen(const std::string& name);
    void Refreshed();

private:
    void Fill();
    void Activated(int index);
    void WatchFolders();

    SerialDeviceListing listing_;
    std::unique_ptr<SerialDeviceSource> ownSource_;
    AskPath askPath_;
    std::string current_;
    std::vector<SerialDeviceInfo> devices_;
    QFileSystemWatcher* watcher_ = nullptr;
    QTimer* refresh_ = nullptr;
};

} // namespace kestrava
