#pragma once
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <string>
#include <vector>

namespace kestrava::drawing_maker {

// A plan sheet of known content for tests and benchmarks: a rectangle of known size whose line is
// centred on its true edge, a scale caption and a border, on every page.
struct Sheet {
    QSizeF PaperMm{420, 297};                 // A3 landscape
    QRectF RectangleMm{60, 50, 200, 120};     // 20 m by 12 m at 1:100
    double LineMm = 0.25;
    int Pages = 1;
    int DenseLines = 0;                       // a dense CAD plan of this many strokes over it (DensePlan)
    bool Lzw = false;                         // a scan written as a TIFF is LZW-compressed, as scanners do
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

// A page written as its content stream says, for the tests of the lines a page draws: its size in
// points, its turn, its crop box ("[x0 y0 x1 y1]", none when empty), and the forms its content draws by
// name (each form may draw the others, and itself, by theirs).
struct VectorForm {
    std::string Name;    // without the slash
    std::string Content;
    std::string Matrix;  // "[a b c d e f]", none when empty
};
struct VectorPage {
    double WidthPt = 0, HeightPt = 0;
    int Rotate = 0;
    std::string CropBox;
    std::string Content;
    std::vector<VectorForm> Forms;
};
bool WriteVectorPdf(const QString& path, const std::vector<VectorPage>& pages);

// The sheets of lines in sheet millimetres, each an A3 sheet shown landscape (420 by 297 mm):
// 1. the 200 by 100 mm rectangle (at 1:100 it is 200 m2) with its top-left corner at (60, 50) and two
//    lines crossing at (340, 100);
// 2. the same rectangle drawn by a form with a /Matrix, placed by a cm;
// 3. the same rectangle on a portrait page turned by /Rotate 90;
// 4. curves: a circle of radius 50 mm around (210, 148.5) in four arcs, and the v and y forms of a curve
//    from (20, 20) to (100, 20).
std::vector<VectorPage> LineSheets();
inline constexpr double LineSheetsRectangleMm[4] = {60, 50, 260, 150}; // left, top, right, bottom
inline constexpr double LineSheetsCrossingMm[2] = {340, 100};

} // namespace kestrava::drawing_maker
