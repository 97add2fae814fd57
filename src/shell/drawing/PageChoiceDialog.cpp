/*
 * Lets the user pick pages from a list, with a preview of the current one, and returns them as
 * 0-based numbers. The list's rows are the page numbers, so row 0 is labelled "Page 1". Moving the
 * current row redraws the preview, while changing the selection decides whether OK can be pressed.
 * Ask runs the dialog and returns its choice.
 */
#include "shell/drawing/PageChoiceDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrava {

namespace {

constexpr int PreviewSide = 240;

} // namespace

PageChoiceDialog::PageChoiceDialog(const drawing_file::Probe& probe, const QString& fileName, QWidget* parent)
    : QDialog(parent), probe_(probe), pages_(new QListWidget(this)), preview_(new QLabel(this)) {
    setObjectName(QStringLiteral("DlgDrawingPage"));
    setWindowTitle(QStringLiteral("Open Drawing"));
    auto* column = new QVBoxLayout(this);
    auto* intro = new QLabel(QStringLiteral("%1 has %2 pages. Which page is the drawing? Ctrl or Shift with a click "
                                            "chooses several: each becomes a sheet of the job.")
                                 .arg(fileName)
                                 .arg(probe.PageCount),
                             this);
    intro->setWordWrap(true);
    column->addWidget(intro);

    auto* caption = new QLabel(QStringLiteral("&Pages:"), this);
    column->addWidget(caption);
    pages_->setObjectName(QStringLiteral("LstPages"));
    pages_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (int page = 1; page <= probe.PageCount; ++page)
        pages_->addItem(QStringLiteral("Page %1").arg(page));
    // Makes the first page current and selected, so OK is usable from the start. The signals are
    // not connected yet, which is why the constructor calls ShowPreview itself at the end.
    pages_->setCurrentRow(0);
    pages_->setMaximumHeight(PreviewSide / 2);
    caption->setBuddy(pages_);
    pages_->setAccessibleName(QStringLiteral("Pages"));
    column->addWidget(pages_);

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

    connect(pages_, &QListWidget::currentRowChanged, this, [this] { ShowPreview(); });
    // No page chosen, nothing to open.
    connect(pages_, &QListWidget::itemSelectionChanged, this, [this, buttons] {
        buttons->button(QDialogButtonBox::Ok)->setEnabled(!pages_->selectedItems().isEmpty());
    });
    connect(pages_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    ShowPreview();
}

// Sorts the selected rows, then rotates the current one to the end. With rows 1, 2 and 4 selected
// and 2 current, the result is 1, 4, 2. A current row that Ctrl has deselected is not found, and
// the plain page order stands.
std::vector<int> PageChoiceDialog::Pages() const {
    std::vector<int> pages;
    for (const QListWidgetItem* item : pages_->selectedItems()) pages.push_back(pages_->row(item));
    std::sort(pages.begin(), pages.end());
    const auto last = std::find(pages.begin(), pages.end(), pages_->currentRow());
    if (last != pages.end()) std::rotate(last, last + 1, pages.end());
    return pages;
}

void PageChoiceDialog::ShowPreview() {
    const qreal ratio = devicePixelRatioF();
    // currentRow() is -1 when there is no current row, so page 0 is drawn then. The picture is
    // made in device pixels: at a ratio of 1.5 it is asked for at 360, and setting the ratio shows
    // it at 240.
    QImage picture = drawing_file::PagePreview(probe_, std::max(0, pages_->currentRow()),
                                               static_cast<int>(PreviewSide * ratio));
    picture.setDevicePixelRatio(ratio);
    preview_->setPixmap(QPixmap::fromImage(picture));
}

// The dialog holds the probe by reference, which is sound here because exec() returns before the
// caller's probe can go.
std::vector<int> PageChoiceDialog::Ask(const drawing_file::Probe& probe, const QString& fileName, QWidget* parent) {
    PageChoiceDialog dialog(probe, fileName, parent);
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.Pages();
}

} // namespace kestrava
