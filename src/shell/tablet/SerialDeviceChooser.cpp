#include "shell/tablet/SerialDeviceChooser.h"

#include "platform/qt/serial/QtSerialDeviceSource.h"
#include "shell/widgets/DialogParts.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

namespace kestrava {

using dialog_parts::Q;

namespace {

constexpr int NameRole = Qt::UserRole;       // the name to keep for the port
constexpr int OtherRole = Qt::UserRole + 1;  // true on "Other..."

} // namespace

SerialDeviceChooser::SerialDeviceChooser(SerialDeviceListing listing, AskPath askPath, QWidget* parent)
    : QComboBox(parent), listing_(std::move(listing)), askPath_(std::move(askPath)),
      watcher_(new QFileSystemWatcher(this)), refresh_(new QTimer(this)) {
    setObjectName(QStringLiteral("CboDevice"));
    if (!listing_.Source) {
        ownSource_ = std::make_unique<QtSerialDeviceSource>();
        listing_.Source = ownSource_.get();
    }
    // Stable names are long: the box keeps a sensible width and its list opens as wide as they are.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(24);
    refresh_->setSingleShot(true);
    refresh_->setInterval(RefreshDelayMs);
    connect(refresh_, &QTimer::timeout, this, [this] {
        WatchFolders();
        Fill();
        emit Refreshed();
    });
    connect(watcher_, &QFileSystemWatcher::directoryChanged, refresh_, qOverload<>(&QTimer::start));
    connect(this, qOverload<int>(&QComboBox::activated), this, &SerialDeviceChooser::Activated);
    WatchFolders();
}

SerialDeviceChooser::~SerialDeviceChooser() = default;

// A folder that appears with the first adapter (the stable-name folder) is watched from then on.
void SerialDeviceChooser::WatchFolders() {
    const QStringList watched = watcher_->directories();
    for (const std::string& folder : listing_.WatchFolders) {
        const QString path = Q(folder);
        if (!watched.contains(path) && QFileInfo(path).isDir()) watcher_->addPath(path);
    }
}

void SerialDeviceChooser::ShowDevice(const std::string& current) {
    current_ = current;
    Fill();
}

void SerialDeviceChooser::Fill() {
    devices_ = ListSerialDevices(*listing_.Source, listing_.StableFolder);
    clear();
    for (const SerialDeviceInfo& device : devices_) {
        const QString caption = Q(SerialDeviceCaption(device));
        addItem(caption, Q(PreferredDeviceName(device)));
        // The box is narrower than a caption; the tooltip has all of it, and the whole name that is kept.
        setItemData(count() - 1,
                    device.StableName.empty() ? caption
                                              : QStringLiteral("%1\nKept as %2").arg(caption, Q(device.StableName)),
                    Qt::ToolTipRole);
    }
    int selected = FindSerialDevice(devices_, current_);
    if (selected < 0 && !current_.empty()) {
        // Not in the system's list, but there: a link to a pseudo-terminal, as a tablet simulator makes.
        const std::string terminal = PseudoTerminalBehind(current_);
        QString caption = QStringLiteral("%1 (not present)").arg(Q(current_));
        if (terminal == current_) caption = QStringLiteral("%1: pseudo-terminal").arg(Q(current_));
        else if (!terminal.empty()) caption = QStringLiteral("%1: pseudo-terminal %2").arg(Q(current_), Q(terminal));
        addItem(caption, Q(current_));
        selected = count() - 1;
        setItemData(selected, itemText(selected), Qt::ToolTipRole);
    }
    addItem(QStringLiteral("Other..."));
    setItemData(count() - 1, true, OtherRole);
    setCurrentIndex(selected);
    setToolTip(selected >= 0 ? itemData(selected, Qt::ToolTipRole).toString() : QString());
}

void SerialDeviceChooser::Activated(int index) {
    if (itemData(index, OtherRole).toBool()) {
        std::optional<std::string> typed = askPath_ ? askPath_(current_) : std::nullopt;
        if (typed) typed = QString::fromStdString(*typed).trimmed().toStdString();
        if (!typed || typed->empty()) {
            Fill(); // back to the device in force
            return;
        }
        current_ = *typed;
    } else {
        current_ = itemData(index, NameRole).toString().toStdString();
    }
    Fill();
    emit DeviceChosen(current_);
}

} // namespace kestrava
