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

ScanOpening ReadScanShowingProgress(QWidget* window, const QString& path, const drawing_file::Probe& probe) {
    std::atomic<int> done{0}, read{0}, hashed{0};
    std::atomic<bool> stop{false};
    ScanOpening result;
    QEventLoop loop;
    auto finished = [&] {
        if (++done == 2) QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    };
    ScanBudget budget;
    // The bar: half for reading the scan, half for hashing its file, running side by side.
    budget.Progress = [&](double fraction) {
        read = static_cast<int>(fraction * Steps / 2);
        return !stop;
    };
    auto hashing = [&](double fraction) {
        hashed = static_cast<int>(fraction * Steps / 2);
        return !stop;
    };

    QProgressDialog dialog(QStringLiteral("Opening the scan \"%1\"...").arg(QFileInfo(path).fileName()),
                           QStringLiteral("Cancel"), 0, Steps, window);
    dialog.setWindowTitle(QStringLiteral("Open Drawing"));
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(ShownAfterMs);
    dialog.setAutoReset(false);
    dialog.setAutoClose(false);
    dialog.setValue(0);
    QObject::connect(&dialog, &QProgressDialog::canceled, [&] { stop = true; });
    QTimer update;
    QObject::connect(&update, &QTimer::timeout, [&] {
        dialog.setValue(std::min(read + hashed, Steps - 1));
    });
    update.start(UpdateMs);
    const InputHold hold(window ? window->window() : nullptr);
    QApplication::setOverrideCursor(Qt::WaitCursor);

    std::thread reader([&] {
        result.Scan = drawing_file::ReadScan(path, probe, budget);
        read = Steps / 2; // a BMP is decoded whole, without telling how far it got
        finished();
    });
    std::thread hasher([&] {
        result.Sha256 = drawing_file::Sha256(path, hashing);
        finished();
    });
    if (done < 2) loop.exec();
    reader.join();
    hasher.join();
    QApplication::restoreOverrideCursor();
    if (stop) {
        result.Scan.Levels = {};
        result.Scan.Cancelled = true;
    }
    return result;
}

} // namespace kestrava
