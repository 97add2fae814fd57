// The PDF module: Qt PDF behind PdfPages, opened with dlopen on the first PDF file.
#include "platform/qt/drawing/PdfPages.h"
#include "platform/qt/drawing/pdf/QpdfPageScales.h"

#include <QPdfDocument>
#include <QPdfDocumentRenderOptions>

#include <memory>

namespace kestrava {
namespace {

class QtPdfPages final : public PdfPages {
public:
    int PageCount() const override { return document_.pageCount(); }
    QSizeF PagePointSize(int page) const override { return document_.pagePointSize(page); }
    QImage Render(int page, QSize size, QSize sheet, QRect clip) const override {
        QPdfDocumentRenderOptions options;
        if (sheet.isValid()) options.setScaledSize(sheet);
        if (!clip.isNull()) options.setScaledClipRect(clip);
        return document_.render(page, size, options);
    }

    PageScales StatedScales(int page, double sheetWidthMm, double sheetHeightMm) const override {
        return ReadPageScales(path_.toStdString(), page, sheetWidthMm, sheetHeightMm);
    }

    PdfLoadError Load(const QString& path) {
        path_ = path;
        switch (document_.load(path)) {
        case QPdfDocument::Error::None: return PdfLoadError::None;
        case QPdfDocument::Error::IncorrectPassword:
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
};

} // namespace
} // namespace kestrava

extern "C" Q_DECL_EXPORT kestrava::PdfPages* kestrava_open_pdf_pages(const QString& path,
                                                                     kestrava::PdfLoadError* error) {
    auto pages = std::make_unique<kestrava::QtPdfPages>();
    *error = pages->Load(path);
    return *error == kestrava::PdfLoadError::None ? pages.release() : nullptr;
}
