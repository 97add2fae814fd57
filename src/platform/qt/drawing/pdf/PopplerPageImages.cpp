#include "platform/qt/drawing/pdf/PopplerPageImages.h"

#include <poppler-qt6.h>

namespace kestrava {

PopplerPageImages::PopplerPageImages(QString path, std::string password)
    : path_(std::move(path)), password_(std::move(password)) {}

PopplerPageImages::~PopplerPageImages() = default;

QImage PopplerPageImages::Render(int page, QSize size, QSize sheet, QRect clip) const {
    if (size.isEmpty()) return {};
    std::lock_guard lock(mutex_);
    if (!loaded_) {
        loaded_ = true;
        // The one password opens the file as its owner or as its user, whichever it is.
        const QByteArray password = QByteArray::fromStdString(password_);
        document_ = Poppler::Document::load(path_, password, password);
        if (document_ && document_->isLocked()) document_.reset();
        if (document_) {
            // Left transparent where the page draws nothing: a transparent paper colour alone would
            // give black there, as poppler then draws on no paper into an image without alpha.
            document_->setRenderHint(Poppler::Document::IgnorePaperColor);
            document_->setRenderHint(Poppler::Document::Antialiasing);
            document_->setRenderHint(Poppler::Document::TextAntialiasing);
        }
    }
    if (!document_) return {};
    const std::unique_ptr<Poppler::Page> drawn = document_->page(page);
    if (!drawn) return {};
    // The size in points is the page's as it is shown, turned by its own rotation as the image is.
    const QSizeF points = drawn->pageSizeF();
    if (points.isEmpty()) return {};
    if (!sheet.isValid()) sheet = size;
    const double xres = sheet.width() * 72.0 / points.width();
    const double yres = sheet.height() * 72.0 / points.height();
    const QImage image = drawn->renderToImage(xres, yres, clip.x(), clip.y(), size.width(), size.height());
    return image.size() == size ? image : QImage();
}

} // namespace kestrava
