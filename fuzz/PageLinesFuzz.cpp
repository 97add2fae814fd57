// The lines a PDF page draws, read from hostile content: the input's first byte turns the page (0, 90,
// 180 or 270), the rest is its content stream and also that of two forms it may draw: /Self, which
// draws itself if it says so, and /Half, which has a matrix and draws /Self. Every line read is finite,
// on the sheet and of some length, with no more of them than the most a page keeps.
#include "FuzzInput.h"

#include "platform/qt/drawing/pdf/QpdfPageLines.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using namespace kestrava;
using fuzz::Check;

QPDFObjectHandle Form(QPDF& pdf, const std::string& content, const char* matrix) {
    QPDFObjectHandle form = QPDFObjectHandle::newStream(&pdf, content);
    QPDFObjectHandle dict = form.getDict();
    dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
    dict.replaceKey("/BBox", QPDFObjectHandle::parse("[0 0 1000 1000]"));
    if (matrix) dict.replaceKey("/Matrix", QPDFObjectHandle::parse(matrix));
    return form;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int rotate = size > 0 ? (data[0] & 3) * 90 : 0;
    const std::string content = size > 0 ? std::string(reinterpret_cast<const char*>(data) + 1, size - 1) : "";
    // An A3 page, 420 by 297 mm.
    const bool sideways = rotate % 180 != 0;
    const double sheetW = sideways ? 297 : 420, sheetH = sideways ? 420 : 297;

    QPDF pdf;
    pdf.setSuppressWarnings(true);
    pdf.emptyPDF();
    QPDFObjectHandle xobjects = QPDFObjectHandle::newDictionary();
    xobjects.replaceKey("/Self", Form(pdf, content, nullptr));
    xobjects.replaceKey("/Half", Form(pdf, content + "\n/Self Do", "[0.5 0 0 0.5 100 100]"));
    QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
    resources.replaceKey("/XObject", xobjects);
    xobjects.getKey("/Self").getDict().replaceKey("/Resources", resources);
    xobjects.getKey("/Half").getDict().replaceKey("/Resources", resources);
    QPDFObjectHandle page = QPDFObjectHandle::newDictionary();
    page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
    page.replaceKey("/MediaBox", QPDFObjectHandle::parse("[0 0 1190.5511811023623 841.8897637795276]"));
    page.replaceKey("/Rotate", QPDFObjectHandle::newInteger(rotate));
    page.replaceKey("/Resources", resources);
    page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, content));
    QPDFPageDocumentHelper(pdf).addPage(QPDFPageObjectHelper(pdf.makeIndirectObject(page)), false);

    const DrawnLines lines = PageLinesOf(pdf.getAllPages().at(0), sheetW, sheetH);
    Check(lines.Segments.size() <= MostDrawnSegments);
    const double slack = 1e-9 * 420;
    for (const DrawnSegment& s : lines.Segments) {
        Check(std::isfinite(s.X0) && std::isfinite(s.Y0) && std::isfinite(s.X1) && std::isfinite(s.Y1));
        Check(s.X0 >= -slack && s.X0 <= sheetW + slack && s.X1 >= -slack && s.X1 <= sheetW + slack);
        Check(s.Y0 >= -slack && s.Y0 <= sheetH + slack && s.Y1 >= -slack && s.Y1 <= sheetH + slack);
        Check(s.X0 != s.X1 || s.Y0 != s.Y1);
        Check(s.Flags <= (DrawnSegment::StartIsEnd | DrawnSegment::FinishIsEnd | DrawnSegment::Straight));
    }
    return 0;
}
