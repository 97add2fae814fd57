#pragma once
#include "platform/DrawnLines.h"

#include <qpdf/QPDFObjectHandle.hh>

#include <atomic>
#include <string>

namespace kestrava {

// The lines a PDF page's own vectors draw, in millimetres of its sheet as shown (`sheetWidthMm` by
// `sheetHeightMm`), read with qpdf; a file or page that cannot be read gives no lines and a note.
// `password` opens a protected file (empty for none); a set `cancel` stops the reading.
DrawnLines ReadPageLines(const std::string& path, const std::string& password, int page, double sheetWidthMm,
                         double sheetHeightMm, const std::atomic<bool>* cancel = nullptr);
// The same of a page object of a file already open.
DrawnLines PageLinesOf(QPDFObjectHandle page, double sheetWidthMm, double sheetHeightMm,
                       const std::atomic<bool>* cancel = nullptr);

} // namespace kestrava
