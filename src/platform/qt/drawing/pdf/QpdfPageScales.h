#pragma once
#include "platform/PageViewports.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kestrava {

// The scales a PDF page states in its viewports (the page's /VP array with their measures), read with
// qpdf. A file or page that qpdf cannot read gives no regions and a note; a damaged viewport is left out
// with a note. `password` opens a protected file (empty for none); `sheetWidthMm` and `sheetHeightMm` are
// the page as the program shows it.
PageScales ReadPageScales(const std::string& path, const std::string& password, int page, double sheetWidthMm,
                          double sheetHeightMm);
// Every page's, from one reading of the file (`sheetMm` gives each 0-based page's shown size); one entry
// with a note when the file cannot be read.
std::vector<PageScales> ReadAllPageScales(const std::string& path, const std::string& password,
                                          const std::function<std::pair<double, double>(int page)>& sheetMm);

} // namespace kestrava
