// The PDF module: Qt PDF behind PdfPages, opened with dlopen on the first PDF file. Poppler draws the
// pages' images, in about half the time Qt PDF takes on a dense page; Qt PDF does all the rest.
#include "platform/qt/drawing/PdfPages.h"
#include "platform/qt/drawing/pdf/PopplerPageImages.h"
#include "platform/qt/drawing/pdf/QpdfPageLines.h"
#include "platform/qt/drawing/pdf/QpdfPageScales.h"

#include <QPdfDocument>
#include <QPdfDocumentRenderOptions>

#include <memory>
#include <string>

namespace kestrava {
namespace {

class QtPdfPages final : public PdfPages {
public:
    int PageCount() const override { return document_.pageCount(); }
    QSizeF PagePointSize(int page) const override { return document_.pagePointSize(page); }
    QImage Render(int page, QSize size, QSize sheet, QRect clip) const override {
        QImage image = images_ ? images_->Render(page, size, sheet, clip) : QImage();
        if (!image.isNull()) return image;
        // A file that poppler cannot draw is drawn by Qt PDF, which opened it.
        QPdfDocumentRenderOptions options;
        if (sheet.isValid()) options.setScaledSize(sheet);
        if (!clip.isNull()) options.setScaledClipRect(clip);
        return document_.render(page, size, options);
    }

    PageScales StatedScales(int page, double sheetWidthMm, double sheetHeightMm) const override {
        return ReadPageScales(path_.toStdString(), password_, page, sheetWidthMm, sheetHeightMm);
    }
    DrawnLines PageLines(int page, double sheetWidthMm, double sheetHeightMm,
                         const std::atomic<bool>* cancel) const override {
        return ReadPageLines(path_.toStdString(), password_, page, sheetWidthMm, sheetHeightMm, cancel);
    }

    PdfLoadError Load(const QString& path, const QString& password) {
        path_ = path;
        // Qt PDF takes the password before the file; qpdf, reading the scales, takes the same bytes.
        document_.setPassword(password);
        password_ = password.toStdString();
        switch (document_.load(path)) {
        case QPdfDocument::Error::None:
            images_ = std::make_unique<PopplerPageImages>(path, password_);
            return PdfLoadError::None;
        case QPdfDocument::Error::IncorrectPassword: return PdfLoadError::WrongPassword;
        case QPdfDocument::Error::UnsupportedSecurityScheme: return PdfLoadError::Protected;
        case QPdfDocument::Error::InvalidFileFormat: return PdfLoadError::Damaged;
        case QPdfDocument::Error::FileNotFound: return PdfLoadError::Missing;
        default: return PdfLoadError::Unreadable;
        }
    }

private:
    // render() is not const in Qt PDF 6.4, though it changes nothing the pages show.
    mutable QPdfDocument document_;
    QString path_;
    std::string password_;
    std::unique_ptr<PopplerPageImages> images_;
};

} // namespace
} // namespace kestrava

extern "C" Q_DECL_EXPORT kestrava::PdfPages* kestrava_open_pdf_pages(const QString& path,
                                                                     const QString& password,
                                                                     kestrava::PdfLoadError* error) {
    auto pages = std::make_unique<kestrava::QtPdfPages>();
    *error = pages->Load(path, password);
    return *error == kestrava::PdfLoadError::None ? pages.release() : nullptr;
}
