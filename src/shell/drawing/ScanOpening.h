#pragma once
#include "platform/qt/drawing/DrawingFile.h"

#include <functional>
#include <memory>
#include <thread>

class QWidget;

namespace kestrava {

// A scan shown while the rest of it is read: the reading's thread, stopped and waited for when this
// goes (the sheet closed, the program ended).
class ScanReading {
public:
    struct Shared;
    explicit ScanReading(std::shared_ptr<Shared> shared, std::thread thread);
    ~ScanReading();
    ScanReading(const ScanReading&) = delete;
    ScanReading& operator=(const ScanReading&) = delete;

    // Called on the main thread when the reading is over: with the whole scan, or with none and the
    // reason why not (Scan.Cancelled when it was stopped).
    void OnDone(std::function<void(const drawing_file::Scan&)> done);

private:
    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};

// A scan read (or being read) and its file's hash, or Scan.Cancelled when the user stopped it.
struct ScanOpening {
    drawing_file::Scan Scan;
    QString Sha256;
    // Set when the scan's levels are still filling (ScanLevels::Whole is false): its reading, to be
    // kept as long as the scan is shown.
    std::unique_ptr<ScanReading> Reading;
};

// Reading a big scan and hashing its file take seconds: both run on threads of their own while the
// window stays alive (its input held back, a wait cursor shown), and after half a second a progress
// dialog over `window` shows how far the reading got and lets the user stop it. A scan read row by
// row is handed back as soon as its size is known and its file hashed, its levels filling as the
// reading goes on (Reading).
ScanOpening ReadScanShowingProgress(QWidget* window, const QString& path, const drawing_file::Probe& probe);

} // namespace kestrava
