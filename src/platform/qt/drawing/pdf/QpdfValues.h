#pragma once
#include "platform/PageViewports.h"

#include <qpdf/QPDFObjectHandle.hh>

namespace kestrava {

// A number of the file as its text says, the same in every locale: qpdf keeps a real as its text and
// reads it with the C library, which follows the locale ("0.5" is 0 where the decimal sign is a comma).
bool PdfNumber(QPDFObjectHandle value, double& out);
// The same for the text of a number token.
bool PdfNumberText(const std::string& text, double& out);
// An array of four numbers.
bool PdfRectangle(QPDFObjectHandle value, PdfBox& out);
// The page's boxes and turn, on a sheet of the given size; false when its boxes cannot be read.
bool PdfPageFrameOf(QPDFObjectHandle page, double sheetWidthMm, double sheetHeightMm, PdfPageFrame& out);

} // namespace kestrava
