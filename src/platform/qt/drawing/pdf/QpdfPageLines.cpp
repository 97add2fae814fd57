/*
 * Gathers a page's decoded content streams into one text and hands it, with the page's resources
 * and frame, to ReadContentLines. ReadPageLines opens the file and finds the page; PageLinesOf
 * does the reading on a page object whose QPDF must still be open. Failures caught here come back
 * as notes in the result: a bad stream costs only its own lines, a bad file all of them.
 */
#include "platform/qt/drawing/pdf/QpdfPageLines.h"
#include "platform/qt/drawing/pdf/ContentLines.h"
#include "platform/qt/drawing/pdf/QpdfValues.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <exception>
#include <vector>

namespace kestrava {

DrawnLines PageLinesOf(QPDFObjectHandle page, double sheetWidthMm, double sheetHeightMm,
                       const std::atomic<bool>* cancel) {
    PdfPageFrame frame;
    if (!PdfPageFrameOf(page, sheetWidthMm, sheetHeightMm, frame)) {
        DrawnLines none;
        none.Notes.push_back("The page's boxes cannot be read: its lines are left out.");
        return none;
    }
    // The page's streams are one content, each ending where the next begins; one that cannot be read
    // is left out, the others are kept.
    std::string content;
    std::size_t unreadable = 0;
    std::string why;
    QPDFPageObjectHelper helper(page);
    for (QPDFObjectHandle stream : helper.getPageContents()) {
        try {
            std::shared_ptr<Buffer> bytes = stream.getStreamData(qpdf_dl_generalized);
            content.append(reinterpret_cast<const char*>(bytes->getBuffer()), bytes->getSize());
            // Without it a number ending one stream and one opening the next would fuse: 10 and 20
            // would read as 1020.
            content.push_back('\n');
        } catch (const std::exception& e) {
            // The note quotes only the first failure, however many streams fail.
            if (unreadable++ == 0) why = e.what();
        }
    }
    DrawnLines lines = ReadContentLines(content, helper.getAttribute("/Resources", false), frame, cancel);
    if (unreadable > 0)
        lines.Notes.insert(lines.Notes.begin(), "A part of the page's content cannot be read (" + why +
                                                    "): its lines are left out.");
    return lines;
}

DrawnLines ReadPageLines(const std::string& path, const std::string& password, int page, double sheetWidthMm,
                         double sheetHeightMm, const std::atomic<bool>* cancel) {
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processFile(path.c_str(), password.empty() ? nullptr : password.c_str());
        const std::vector<QPDFObjectHandle>& pages = pdf.getAllPages();
        // A page out of range gives an empty result without a note.
        if (page < 0 || page >= static_cast<int>(pages.size())) return {};
        return PageLinesOf(pages[static_cast<std::size_t>(page)], sheetWidthMm, sheetHeightMm, cancel);
    } catch (const std::exception& e) {
        DrawnLines none;
        none.Notes.push_back(std::string("The page's lines cannot be read (") + e.what() + ").");
        return none;
    }
}

} // namespace kestrava
