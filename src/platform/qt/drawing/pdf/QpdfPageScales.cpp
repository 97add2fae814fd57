/*
 * Reads the viewports of a page's /VP array into plain PdfViewport values and lets PageScalesOf
 * turn them into scales on the sheet. ReadPageScales does one page and ReadAllPageScales the whole
 * file; both open it with qpdf and go through ScalesOf, which calls ViewportOf for the dictionary
 * entries. Exceptions caught on the way go to Unreadable, which makes them a note.
 */
#include "platform/qt/drawing/pdf/QpdfPageScales.h"
#include "platform/qt/drawing/pdf/QpdfValues.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

namespace kestrava {

namespace {

std::string Text(QPDFObjectHandle value) {
    return value.isString() ? value.getUTF8Value() : std::string();
}

// What a viewport says; a part that is not there or of the wrong kind stays empty.
PdfViewport ViewportOf(QPDFObjectHandle entry, bool& boxOk) {
    PdfViewport viewport;
    // The box's result goes back separately, since ScalesOf acts on a bad box only where the
    // viewport has a measure.
    boxOk = PdfRectangle(entry.getKey("/BBox"), viewport.BBox);
    viewport.Name = Text(entry.getKey("/Name"));
    QPDFObjectHandle measure = entry.getKey("/Measure");
    if (!measure.isDictionary()) return viewport;
    QPDFObjectHandle subtype = measure.getKey("/Subtype");
    // A measure without a subtype is rectilinear; a geospatial one is not a scale.
    if (!subtype.isNull() && !subtype.isNameAndEquals("/RL")) return viewport;
    viewport.HasMeasure = true;
    viewport.Ratio = Text(measure.getKey("/R"));
    QPDFObjectHandle formats = measure.getKey("/X");
    // Only the first format of /X is used; without it the viewport still has its measure and any
    // ratio text, but no factor.
    if (formats.isArray() && formats.getArrayNItems() > 0) {
        QPDFObjectHandle first = formats.getArrayItem(0);
        if (first.isDictionary()) {
            viewport.HasFactor = PdfNumber(first.getKey("/C"), viewport.Factor);
            viewport.Unit = Text(first.getKey("/U"));
        }
    }
    return viewport;
}

PageScales ScalesOf(QPDFObjectHandle pageObject, double sheetWidthMm, double sheetHeightMm) {
    PageScales scales;
    QPDFObjectHandle vp = pageObject.getKey("/VP");
    if (!vp.isArray()) return scales;

    PdfPageFrame frame;
    if (!PdfPageFrameOf(pageObject, sheetWidthMm, sheetHeightMm, frame)) {
        scales.Notes.push_back("The page's boxes cannot be read: its scales are left out.");
        return scales;
    }

    std::vector<PdfViewport> viewports;
    const int count = vp.getArrayNItems();
    for (int i = 0; i < std::min(count, MostPageViewports); ++i) {
        QPDFObjectHandle entry = vp.getArrayItem(i);
        bool boxOk = false;
        // An entry that is not a dictionary still takes its place as an empty viewport, so
        // positions match the /VP array.
        PdfViewport viewport = entry.isDictionary() ? ViewportOf(entry, boxOk) : PdfViewport{};
        // A failed PdfRectangle leaves the default box, which would look like one that was read;
        // NaN marks it as unreadable.
        if (viewport.HasMeasure && !boxOk) viewport.BBox = {NAN, NAN, NAN, NAN};
        viewports.push_back(std::move(viewport));
    }
    scales = PageScalesOf(frame, viewports);
    // Added after PageScalesOf, whose result replaces scales and would wipe out an earlier note.
    if (count > MostPageViewports)
        scales.Notes.push_back("The page has " + std::to_string(count) + " viewports: those past " +
                               std::to_string(MostPageViewports) + " are left out.");
    return scales;
}

PageScales Unreadable(const std::exception& e) {
    PageScales scales;
    scales.Notes.push_back(std::string("The page's scales cannot be read (") + e.what() + ").");
    return scales;
}

} // namespace

PageScales ReadPageScales(const std::string& path, const std::string& password, int page, double sheetWidthMm,
                          double sheetHeightMm) {
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processFile(path.c_str(), password.empty() ? nullptr : password.c_str());
        const std::vector<QPDFObjectHandle>& pages = pdf.getAllPages();
        if (page < 0 || page >= static_cast<int>(pages.size())) return {};
        return ScalesOf(pages[static_cast<std::size_t>(page)], sheetWidthMm, sheetHeightMm);
    } catch (const std::exception& e) {
        return Unreadable(e);
    }
}

std::vector<PageScales> ReadAllPageScales(const std::string& path, const std::string& password,
                                          const std::function<std::pair<double, double>(int page)>& sheetMm) {
    std::vector<PageScales> all;
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processFile(path.c_str(), password.empty() ? nullptr : password.c_str());
        const std::vector<QPDFObjectHandle>& pages = pdf.getAllPages();
        for (std::size_t p = 0; p < pages.size(); ++p) {
            // Called outside the inner try: an exception from it ends the whole reading, not just
            // this page's.
            const auto [width, height] = sheetMm(static_cast<int>(p));
            try {
                all.push_back(ScalesOf(pages[p], width, height));
            } catch (const std::exception& e) {
                // A failed page still gets an entry, so that all[p] stays page p for those after
                // it.
                all.push_back(Unreadable(e));
            }
        }
    } catch (const std::exception& e) {
        // Replaces the entries gathered so far too, so a caller must not take the size for the
        // page count.
        all.assign(1, Unreadable(e));
    }
    return all;
}

} // namespace kestrava
