#pragma once
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>
#include <mutex>
#include <string>

class PDFDoc;

namespace kestrava {

// The images of a PDF file's pages, drawn by poppler's own renderer, which draws a dense page in
// about half the time Qt PDF takes. The file is read on the first image asked for; Qt PDF keeps
// everything else.
class PopplerPageImages {
public:
    PopplerPageImages(QString path, std::string password);
    ~PopplerPageImages();
    // As PdfPages::Render: the part of the 0-based page at `clip`'s top left, of `size`, with the page
    // laid out at `sheet` pixels (the whole page at `size` when `sheet` is not valid); transparent where
    // the page draws nothing. A stroke thinner than a pixel is drawn a pixel wide, as Qt PDF draws it,
    // so hatching and hairlines look as they did at every zoom. Null when poppler cannot read the file
    // or draw the page.
    QImage Render(int page, QSize size, QSize sheet, QRect clip) const;

private:
    QString path_;
    std::string password_;
    // The view's worker and a print may both ask for images; a poppler document draws one at a time.
    mutable std::mutex mutex_;
    mutable bool loaded_ = false;
    mutable std::unique_ptr<PDFDoc> document_;
};

} // namespace kestrava
