#include "shell/drawing/ScanOpening.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>

#include <atomic>
#include <mutex>
#include <thread>

namespace kestrava {

namespace {

constexpr int ShownAfterMs = 500;
constexpr int UpdateMs = 100;
constexpr int Steps = 1000;

// Clicks, keys and menu shortcuts meant for the main window wait until the scan is read; other windows
// (the progress dialog, a message that came up meanwhile) take theirs.
class InputHold : public QObject {
public:
    explicit InputHold(const QWidget* window) : window_(window) { qApp->installEventFilter(this); }
    ~InputHold() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::TabletPress:
        case QEvent::TabletRelease: {
            if (qobject_cast<const QAction*>(watched)) return true;
            const auto* widget = qobject_cast<const QWidget*>(watched);
            return widget && window_ && widget->window() == window_;
        }
        default: return false;
        }
    }

private:
    QPointer<const QWidget> window_;
};

} // namespace

struct ScanReading::Shared {
    std::atomic<int> read{0};
    std::atomic<bool> stop{false};
    std::atomic<bool> over{false};
    std::mutex mutex;
    bool begun = false; // under the mutex, as the two below
    ScanLevels filling;
    double fileDpi = 0;
    drawing_file::Scan result;
    std::function<void(const drawing_file::Scan&)> done; // only on the main thread, as the one below
    bool untold = false; // the reading was over before anyone asked to be told
    std::function<void()> wake; // the wait of ReadScanShowingProgress, called with the mutex held
};

ScanReading::ScanReading(std::shared_ptr<Shared> shared, std::thread thread)
    : shared_(std::move(shared)), thread_(std::move(thread)) {}

ScanReading::~ScanReading() {
    shared_->stop = true;
    shared_->done = nullptr;
    if (thread_.joinable()) thread_.join();
}

void ScanReading::OnDone(std::function<void(const drawing_file::Scan&)> done) {
    shared_->done = std::move(done);
    if (!shared_->untold) return;
    shared_->untold = false;
    QMetaObject::invokeMethod(
        qApp,
        [shared = shared_] {
            const auto told = shared->done;
            if (told) told(shared->result);
        },
        Qt::QueuedConnection);
}

ScanOpening ReadScanShowingProgress(QWidget* window, const QString& path, const drawing_file::Probe& probe) {
    auto shared = std::make_shared<ScanReading::Shared>();
    std::atomic<int> hashed{0};
    std::atomic<bool> hashDone{false};
    ScanOpening result;
    QEventLoop loop;
    // The wait ends once the file is hashed and the scan is read or begun. Called with the mutex held,
    // which is also held while the wait forgets it, so that it is never called once the wait is over.
    shared->wake = [&loop, &hashDone, s = shared.get()] {
        if (hashDone && (s->over || s->begun)) QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    };
    ScanBudget budget;
    // The bar: half for reading the scan, half for hashing its file, running side by side.
    budget.Progress = [shared](double fraction) {
        shared->read = static_cast<int>(fraction * Steps / 2);
        return !shared->stop;
    };
    budget.Begun = [shared](const ScanLevels& levels, double fileDpi) {
        std::lock_guard lock(shared->mutex);
        shared->begun = true;
        shared->filling = levels;
        shared->fileDpi = fileDpi;
        if (shared->wake) shared->wake();
    };
    auto hashing = [&](double fraction) {
        hashed = static_cast<int>(fraction * Steps / 2);
        return !shared->stop;
    };

    QProgressDialog dialog(QStringLiteral("Opening the scan \"%1\"...").arg(QFileInfo(path).fileName()),
                           QStringLiteral("Cancel"), 0, Steps, window);
    dialog.setWindowTitle(QStringLiteral("Open Drawing"));
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(ShownAfterMs);
    dialog.setAutoReset(false);
    dialog.setAutoClose(false);
    dialog.setValue(0);
    QObject::connect(&dialog, &QProgressDialog::canceled, [&] { shared->stop = true; });
    QTimer update;
    QObject::connect(&update, &QTimer::timeout, [&] {
        dialog.setValue(std::min(shared->read + hashed, Steps - 1));
    });
    update.start(UpdateMs);
    auto hold = std::make_unique<InputHold>(window ? window->window() : nullptr);
    QApplication::setOverrideCursor(Qt::WaitCursor);

    std::thread reader([shared, path, probe, budget] {
        drawing_file::Scan scan = drawing_file::ReadScan(path, probe, budget);
        {
            std::lock_guard lock(shared->mutex);
            shared->result = std::move(scan);
            shared->read = Steps / 2; // a BMP is decoded whole, without telling how far it got
            shared->over = true;
            if (shared->wake) shared->wake();
        }
        // The one who keeps the reading is told on the main thread, if it still wants to be.
        QMetaObject::invokeMethod(
            qApp,
            [shared] {
                const auto done = shared->done;
                if (done) done(shared->result);
                else shared->untold = true;
            },
            Qt::QueuedConnection);
    });
    std::thread hasher([&] {
        result.Sha256 = drawing_file::Sha256(path, hashing);
        std::lock_guard lock(shared->mutex);
        hashDone = true;
        if (shared->wake) shared->wake();
    });
    loop.exec();
    hasher.join();
    {
        std::lock_guard lock(shared->mutex);
        shared->wake = nullptr;
    }
    QApplication::restoreOverrideCursor();
    hold.reset();
    bool over = false;
    {
        std::lock_guard lock(shared->mutex);
        over = shared->over;
        if (!over && !shared->stop) {
            result.Scan.Levels = shared->filling;
            result.Scan.FileDpi = shared->fileDpi;
            result.Scan.FilePixels = shared->filling.Size();
        }
    }
    if (over || shared->stop) {
        reader.join();
        if (!shared->stop) result.Scan = std::move(shared->result);
        else {
            result.Scan.Levels = {};
            result.Scan.Cancelled = true;
        }
        return result;
    }
    result.Reading = std::make_unique<ScanReading>(shared, std::move(reader));
    return result;
}

} // namespace kestrava
