#include "shell/drawing/PageChoiceDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPixmap>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kestrava {

namespace {

constexpr int PreviewSide = 240;

} // namespace

PageChoiceDialog::PageChoiceDialog(const drawing_file::Probe& probe, const QString& fileName, QWidget* parent)
    : QDialog(parent), probe_(probe), page_(new QSpinBox(this)), preview_(new QLabel(this)) {
    setObjectName(QStringLiteral("DlgDrawingPage"));
    setWindowTitle(QStringLiteral("Open Drawing"));
    auto* column = new QVBoxLayout(this);
    auto* intro = new QLabel(QStringLiteral("%1 has %2 pages. Which page is the drawing?").arg(fileName).arg(probe.PageCount), this);
    intro->setWordWrap(true);
    column->addWidget(intro);

    page_->setObjectName(QStringLiteral("SpnPage"));
    page_->setRange(1, probe.PageCount);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Page:"), page_);
    column->addLayout(form);

    preview_->setObjectName(QStringLiteral("ImgPagePreview"));
    preview_->setFixedSize(PreviewSide, PreviewSide);
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setFrameShape(QFrame::StyledPanel);
    preview_->setAccessibleName(QStringLiteral("Page preview"));
    column->addWidget(preview_, 0, Qt::AlignHCenter);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);

    connect(page_, &QSpinBox::valueChanged, this, [this] { ShowPreview(); });
    ShowPreview();
}

int PageChoiceDialog::Page() const { return page_->value() - 1; }

void PageChoiceDialog::ShowPreview() {
    const qreal ratio = devicePixelRatioF();
    QImage picture = drawing_file::PagePreview(probe_, Page(), static_cast<int>(PreviewSide * ratio));
    picture.setDevicePixelRatio(ratio);
    preview_->setPixmap(QPixmap::fromImage(picture));
}

std::optional<int> PageChoiceDialog::Ask(const drawing_file::Probe& probe, const QString& fileName, QWidget* parent) {
    PageChoiceDialog dialog(probe, fileName, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Page();
}

} // namespace kestrava
