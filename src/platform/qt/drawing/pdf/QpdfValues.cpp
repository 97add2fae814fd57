/*
 * Reads numbers, rectangles and page frames out of qpdf objects, each building on the one before.
 * A false result means the value is absent or not of the form asked for.
 */
#include "platform/qt/drawing/pdf/QpdfValues.h"

#include <qpdf/QPDFPageObjectHelper.hh>

#include <charconv>
#include <cmath>

namespace kestrava {

bool PdfNumberText(const std::string& text, double& out) {
    // from_chars takes no leading plus, though PDF allows one: +0.5 is read from the 0.
    const char* begin = text.data() + (!text.empty() && text[0] == '+' ? 1 : 0);
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(begin, end, out);
    // Text left over after the number is a failure: 1.2x is refused, though out then holds 1.2.
    return error == std::errc() && stop == end;
}

bool PdfNumber(QPDFObjectHandle value, double& out) {
    if (value.isInteger()) {
        out = static_cast<double>(value.getIntValue());
        return true;
    }
    return value.isReal() && PdfNumberText(value.getRealValue(), out);
}

bool PdfRectangle(QPDFObjectHandle value, PdfBox& out) {
    if (!value.isArray() || value.getArrayNItems() != 4) return false;
    double v[4];
    for (int i = 0; i < 4; ++i)
        if (!PdfNumber(value.getArrayItem(i), v[i])) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

bool PdfPageFrameOf(QPDFObjectHandle page, double sheetWidthMm, double sheetHeightMm, PdfPageFrame& out) {
    QPDFPageObjectHelper helper(page);
    PdfPageFrame frame;
    double rotate = 0;
    if (!PdfRectangle(helper.getMediaBox(), frame.MediaBox) || !PdfRectangle(helper.getCropBox(false, true), frame.CropBox))
        return false;
    // The bound keeps the cast within an int; a turn of 450 becomes 90 and -90 stays negative. A
    // missing or unusable one leaves the default.
    if (PdfNumber(helper.getAttribute("/Rotate", false), rotate) && std::isfinite(rotate) && std::abs(rotate) < 1e9)
        frame.Rotate = static_cast<int>(rotate) % 360;
    frame.SheetWidthMm = sheetWidthMm;
    frame.SheetHeightMm = sheetHeightMm;
    out = frame;
    return true;
}

} // namespace kestrava
