#pragma once
#include "platform/qt/drawing/DrawingFile.h"

class QWidget;

namespace kestrava {

// A scan read and its file's hash, or Scan.Cancelled when the user stopped it.
struct ScanOpening {
    drawing_file::Scan Scan;
    QString Sha256;
};

// Reading a big scan and hashing its file take seconds: both run on threads of their own while the
// window stays alive (its input held back, a wait cursor shown), and after half a second a progress
// dialog over `window` shows how far the reading got and lets the user stop it.
ScanOpening ReadScanShowingProgress(QWidget* window, const QString& path, const drawing_file::Probe& probe);

} // namespace kestrava
