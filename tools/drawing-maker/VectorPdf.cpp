#include "DrawingMaker.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <charconv>
#include <exception>

namespace kestrava::drawing_maker {

namespace {

// Points in a millimetre, as the content's first cm: the pages below are drawn in millimetres, y up.
const std::string InMm = "2.8346456692913385 0 0 2.8346456692913385 0 0 cm\n";
constexpr double A3LongPt = 420 * 72 / 25.4, A3ShortPt = 297 * 72 / 25.4;

// The same text in every locale.
std::string Number(double v) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, v);
    return std::string(text, result.ptr);
}

} // namespace

bool WriteVectorPdf(const QString& path, const std::vector<VectorPage>& pages) {
    try {
        QPDF pdf;
        pdf.emptyPDF();
        QPDFPageDocumentHelper document(pdf);
        for (const VectorPage& page : pages) {
            QPDFObjectHandle xobjects = QPDFObjectHandle::newDictionary();
            for (const VectorForm& form : page.Forms) {
                QPDFObjectHandle stream = QPDFObjectHandle::newStream(&pdf, form.Content);
                QPDFObjectHandle dict = stream.getDict();
                dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
                dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
                dict.replaceKey("/BBox", QPDFObjectHandle::parse("[-100000 -100000 100000 100000]"));
                if (!form.Matrix.empty()) dict.replaceKey("/Matrix", QPDFObjectHandle::parse(form.Matrix));
                xobjects.replaceKey("/" + form.Name, stream);
            }
            // Every form draws the others through the same names.
            QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
            resources.replaceKey("/XObject", xobjects);
            for (const std::string& key : xobjects.getKeys())
                xobjects.getKey(key).getDict().replaceKey("/Resources", resources);
            QPDFObjectHandle dict = QPDFObjectHandle::newDictionary();
            dict.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
            dict.replaceKey("/MediaBox", QPDFObjectHandle::parse("[0 0 " + Number(page.WidthPt) + " " +
                                                                  Number(page.HeightPt) + "]"));
            if (!page.CropBox.empty()) dict.replaceKey("/CropBox", QPDFObjectHandle::parse(page.CropBox));
            if (page.Rotate != 0) dict.replaceKey("/Rotate", QPDFObjectHandle::newInteger(page.Rotate));
            dict.replaceKey("/Resources", resources);
            dict.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, page.Content));
            document.addPage(QPDFPageObjectHelper(pdf.makeIndirectObject(dict)), false);
        }
        QPDFWriter writer(pdf, path.toLocal8Bit().constData());
        writer.setStaticID(true);
        writer.write();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::vector<VectorPage> LineSheets() {
    std::vector<VectorPage> pages;
    // The rectangle's bottom-left corner, y up: 297 - 150 = 147 mm from the bottom.
    const std::string rectangle = "60 147 200 100 re S\n";
    const std::string crossing = "300 157 m 380 237 l 300 237 m 380 157 l S\n";
    pages.push_back({A3LongPt, A3ShortPt, 0, "", InMm + rectangle + crossing, {}});
    // A form of half the size in its own space, doubled by its matrix and put in place by a cm.
    pages.push_back({A3LongPt, A3ShortPt, 0, "",
                     InMm + "q 1 0 0 1 60 147 cm /Half Do Q\n",
                     {{"Half", "0 0 100 50 re S\n", "[2 0 0 2 0 0]"}}});
    // Portrait in the file, shown turned clockwise: the sheet's (x, y) is the page's (y, x) in mm.
    pages.push_back({A3ShortPt, A3LongPt, 90, "", InMm + "50 60 100 200 re S\n", {}});
    // A circle in four arcs (the usual control distance, 0.5523 of the radius), and one curve written as
    // v and once as y.
    const double k = 0.5522847498 * 50;
    const auto p = [](double x, double y) { return Number(x) + " " + Number(y) + " "; };
    const double cx = 210, cy = 148.5, r = 50;
    std::string circle = p(cx + r, cy) + "m\n";
    circle += p(cx + r, cy + k) + p(cx + k, cy + r) + p(cx, cy + r) + "c\n";
    circle += p(cx - k, cy + r) + p(cx - r, cy + k) + p(cx - r, cy) + "c\n";
    circle += p(cx - r, cy - k) + p(cx - k, cy - r) + p(cx, cy - r) + "c\n";
    circle += p(cx + k, cy - r) + p(cx + r, cy - k) + p(cx + r, cy) + "c\nS\n";
    const std::string curves = "20 277 m 60 237 100 277 v S\n20 277 m 60 237 100 277 y S\n";
    pages.push_back({A3LongPt, A3ShortPt, 0, "", InMm + circle + curves, {}});
    return pages;
}

} // namespace kestrava::drawing_maker
