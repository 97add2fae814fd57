#include "platform/qt/drawing/pdf/PopplerPageImages.h"

#include <Error.h>
#include <GlobalParams.h>
#include <PDFDoc.h>
#include <SplashOutputDev.h>
#include <goo/GooString.h>
#include <goo/gmem.h>
#include <splash/Splash.h>
#include <splash/SplashBitmap.h>

#include <QFile>

#include <optional>

namespace kestrava {

namespace {

// Qt PDF, which drew the pages before, draws no stroke thinner than a device pixel; poppler draws a
// thin stroke's true coverage, so at fit a hatched box came out pale grey instead of solid.
constexpr double kThinnestStroke = 1.0;

class PageOutput : public SplashOutputDev {
public:
    // No paper colour: what the page does not draw stays transparent.
    PageOutput() : SplashOutputDev(splashModeXBGR8, 4, false, nullptr, true) {
        setFontAntialias(true);
        setVectorAntialias(true);
        setFreeTypeHinting(false, false);
    }
    void startPage(int pageNum, GfxState* state, XRef* xref) override {
        SplashOutputDev::startPage(pageNum, state, xref);
        getSplash()->setMinLineWidth(kThinnestStroke);
    }
};

// Poppler's state shared by every file; its messages about a damaged file are not shown, as Qt PDF
// reports what the user needs to know when the file is opened.
void StartPoppler() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (!globalParams) globalParams = std::make_unique<GlobalParams>();
        setErrorCallback([](ErrorCategory, Goffset, const char*) {});
    });
}

QImage TakeImage(SplashBitmap& bitmap) {
    if (!bitmap.convertToXBGR(SplashBitmap::conversionAlphaPremultiplied)) return {};
    const int width = bitmap.getWidth(), height = bitmap.getHeight(), rowBytes = bitmap.getRowSize();
    SplashColorPtr data = bitmap.takeData();
    return QImage(data, width, height, rowBytes, QImage::Format_ARGB32_Premultiplied, gfree, data);
}

} // namespace

PopplerPageImages::PopplerPageImages(QString path, std::string password)
    : path_(std::move(path)), password_(std::move(password)) {}

PopplerPageImages::~PopplerPageImages() = default;

QImage PopplerPageImages::Render(int page, QSize size, QSize sheet, QRect clip) const {
    if (size.isEmpty()) return {};
    std::lock_guard lock(mutex_);
    if (!loaded_) {
        loaded_ = true;
        StartPoppler();
        // The one password opens the file as its owner or as its user, whichever it is.
        std::optional<GooString> password;
        if (!password_.empty()) password.emplace(password_);
        document_ = std::make_unique<PDFDoc>(std::make_unique<GooString>(QFile::encodeName(path_).toStdString()),
                                             password, password);
        if (!document_->isOk()) document_.reset();
    }
    if (!document_ || page < 0 || page >= document_->getNumPages()) return {};
    const int number = page + 1;
    // The size in points is the crop box's, turned by the page's own rotation as the image is.
    const bool turned = document_->getPageRotate(number) % 180 != 0;
    const double width = document_->getPageCropWidth(number), height = document_->getPageCropHeight(number);
    const QSizeF points = turned ? QSizeF(height, width) : QSizeF(width, height);
    if (points.isEmpty()) return {};
    if (!sheet.isValid()) sheet = size;
    const double xres = sheet.width() * 72.0 / points.width();
    const double yres = sheet.height() * 72.0 / points.height();
    PageOutput output;
    output.startDoc(document_.get());
    document_->displayPageSlice(&output, number, xres, yres, 0, false, true, false, clip.x(), clip.y(), size.width(),
                                size.height(), nullptr, nullptr, nullptr, nullptr, true);
    SplashBitmap* bitmap = output.getBitmap();
    if (!bitmap) return {};
    const QImage image = TakeImage(*bitmap);
    return image.size() == size ? image : QImage();
}

} // namespace kestrava
