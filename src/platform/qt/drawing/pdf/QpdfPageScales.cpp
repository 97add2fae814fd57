#include "platform/qt/drawing/pdf/QpdfPageScales.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <vector>

namespace kestrava {

namespace {

bool Number(QPDFObjectHandle value, double& out) {
    if (value.isInteger()) {
        out = static_cast<double>(value.getIntValue());
        return true;
    }
    if (!value.isReal()) return false;
    // The library reads a real through the process locale, so under a decimal comma "0.035" would be 0:
    // its text is read here with "." whatever the locale.
    const std::string text = value.getRealValue();
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+') ++begin; // PDF allows it, the reader below does not
    const auto [stop, error] = std::from_chars(begin, end, out);
    return error == std::errc() && stop == end;
}

bool Box(QPDFObjectHandle value, PdfBox& out) {
    if (!value.isArray() || value.getArrayNItems() != 4) return false;
    double v[4];
    for (int i = 0; i < 4; ++i)
        if (!Number(value.getArrayItem(i), v[i])) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

std::string Text(QPDFObjectHandle value) {
    return value.isString() ? value.getUTF8Value() : std::string();
}

// What a viewport says; a part that is not there or of the wrong kind stays empty.
PdfViewport ViewportOf(QPDFObjectHandle entry, bool& boxOk) {
    PdfViewport viewport;
    boxOk = Box(entry.getKey("/BBox"), viewport.BBox);
    viewport.Name = Text(entry.getKey("/Name"));
    QPDFObjectHandle measure = entry.getKey("/Measure");
    if (!measure.isDictionary()) return viewport;
    QPDFObjectHandle subtype = measure.getKey("/Subtype");
    // A measure without a subtype is rectilinear; a geospatial one is not a scale.
    if (!subtype.isNull() && !subtype.isNameAndEquals("/RL")) return viewport;
    viewport.HasMeasure = true;
    viewport.Ratio = Text(measure.getKey("/R"));
    QPDFObjectHandle formats = measure.getKey("/X");
    if (formats.isArray() && formats.getArrayNItems() > 0) {
        QPDFObjectHandle first = formats.getArrayItem(0);
        if (first.isDictionary()) {
            viewport.HasFactor = Number(first.getKey("/C"), viewport.Factor);
            viewport.Unit = Text(first.getKey("/U"));
        }
    }
    return viewport;
}

} // namespace

PageScales ReadPageScales(const std::string& path, int page, double sheetWidthMm, double sheetHeightMm) {
    PageScales scales;
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processFile(path.c_str());
        const std::vector<QPDFObjectHandle>& pages = pdf.getAllPages();
        if (page < 0 || page >= static_cast<int>(pages.size())) return scales;
        QPDFPageObjectHelper helper(pages[static_cast<std::size_t>(page)]);
        QPDFObjectHandle object = helper.getObjectHandle();
        QPDFObjectHandle vp = object.getKey("/VP");
        if (!vp.isArray()) return scales;

        PdfPageFrame frame;
        double rotate = 0;
        if (!Box(helper.getMediaBox(), frame.MediaBox) || !Box(helper.getCropBox(false, true), frame.CropBox)) {
            scales.Notes.push_back("The page's boxes cannot be read: its scales are left out.");
            return scales;
        }
        if (Number(helper.getAttribute("/Rotate", false), rotate)) frame.Rotate = static_cast<int>(rotate) % 360;
        frame.SheetWidthMm = sheetWidthMm;
        frame.SheetHeightMm = sheetHeightMm;

        std::vector<PdfViewport> viewports;
        const int count = vp.getArrayNItems();
        for (int i = 0; i < std::min(count, MostPageViewports); ++i) {
            QPDFObjectHandle entry = vp.getArrayItem(i);
            bool boxOk = false;
            PdfViewport viewport = entry.isDictionary() ? ViewportOf(entry, boxOk) : PdfViewport{};
            if (viewport.HasMeasure && !boxOk) viewport.BBox = {NAN, NAN, NAN, NAN};
            viewports.push_back(std::move(viewport));
        }
        scales = PageScalesOf(frame, viewports);
        if (count > MostPageViewports)
            scales.Notes.push_back("The page has " + std::to_string(count) + " viewports: those past " +
                                   std::to_string(MostPageViewports) + " are left out.");
    } catch (const std::exception& e) {
        scales.Regions.clear();
        scales.Notes.push_back(std::string("The page's scales cannot be read (") + e.what() + ").");
    }
    return scales;
}

} // namespace kestrava
