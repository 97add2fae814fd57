#pragma once
#include <QImage>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <QString>

#include "platform/DrawnLines.h"
#include "platform/PageViewports.h"

#include <atomic>

namespace kestrava {

// A loaded PDF file as the drawing code needs it. The PDF library is opened only when the first PDF
// file is (see PdfModule), so that a start without one does not load it.
class PdfPages {
public:
    virtual ~PdfPages() = default;
    virtual int PageCount() const = 0;
    // 0-based page's size in points (1/72 inch).
    virtual QSizeF PagePointSize(int page) const = 0;
    // The part `clip` of the page laid out at `sheet` pixels, as an image of `size` (the whole page at
    // `size` when `sheet` is not valid and `clip` null); transparent where the page draws nothing.
    // Null when it cannot be drawn.
    virtual QImage Render(int page, QSize size, QSize sheet, QRect clip) const = 0;
    // The scales the 0-based page states in its viewports, on the sheet of the given size.
    virtual PageScales StatedScales(int page, double sheetWidthMm, double sheetHeightMm) const = 0;
    // The lines the 0-based page's own vectors draw, on the sheet of the given size. It reads the file
    // again on its own and may be called from any thread while the pages are in use; a set `cancel`
    // (may be null) stops it early.
    virtual DrawnLines PageLines(int page, double sheetWidthMm, double sheetHeightMm,
                                 const std::atomic<bool>* cancel) const = 0;
};

// Why a PDF file could not be loaded. WrongPassword: it opens with a password, and the one given (none
// at first) is not it; Protected: its encryption is of a kind that cannot be opened.
enum class PdfLoadError { None, WrongPassword, Protected, Damaged, Missing, Unreadable };

// The module's one entry point: the file loaded with `password` (empty for none), or null with `*error`
// set. The pages keep the password to read the file's scales; it goes nowhere else.
using OpenPdfPagesFunction = PdfPages* (*)(const QString& path, const QString& password, PdfLoadError* error);
inline constexpr const char* OpenPdfPagesSymbol = "kestrava_open_pdf_pages";

} // namespace kestrava
