#pragma once
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <string>

namespace kestrava::drawing_maker {

// A plan sheet of known content for tests and benchmarks: a rectangle of known size whose line is
// centred on its true edge, a scale caption and a border, on every page.
struct Sheet {
    QSizeF PaperMm{420, 297};                 // A3 landscape
    QRectF RectangleMm{60, 50, 200, 120};     // 20 m by 12 m at 1:100
    double LineMm = 0.25;
    int Pages = 1;
    int DenseLines = 0;                       // a dense CAD plan of this many strokes over it (DensePlan)
};

// A vector PDF of the sheet; false when the file could not be written.
bool WritePdf(const QString& path, const Sheet& sheet);
// The sheet as a scanner would give it, grey, at `dpi` dots per inch (recorded in the image).
QImage Scan(const Sheet& sheet, double dpi);
// The scan written in the format the file name's suffix names; `recordDpi` false leaves the
// resolution out of the file, as some scanners do.
bool WriteScan(const QString& path, const Sheet& sheet, double dpi, bool recordDpi = true);

// The standard security handler's kinds of encryption: RC4 and AES-128 (revision 4), AES-256 (revision 6).
enum class Lock { Rc4, Aes128, Aes256 };
// The PDF `from` written again to `to`, encrypted: opening it needs `userPassword` (nothing when that is
// empty), changing it `ownerPassword`. False when either file fails.
bool LockPdf(const QString& from, const QString& to, const std::string& userPassword,
             const std::string& ownerPassword, Lock lock = Lock::Aes256);

} // namespace kestrava::drawing_maker
