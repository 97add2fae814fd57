/*
 * Shows compiled-in help pages in a text browser, with buttons for the contents and the history.
 * ShowTopic turns a topic number into a page address and hands it to the browser; links and
 * history buttons change the page there too. Each change of source then updates the window title
 * from the new page.
 */
#include "platform/qt/ui/HelpWindow.h"

#include "platform/qt/ui/HelpPages.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace kestrava {

HelpWindow::HelpWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), browser_(new QTextBrowser(this)),
      contents_(new QPushButton(tr("&Contents"), this)), back_(new QPushButton(tr("&Back"), this)),
      forward_(new QPushButton(tr("&Forward"), this)) {
    // Needed before the first setSource, since the qrc: pages can't be found until their resource
    // is registered.
    help::LoadPages();
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(tr("Kestrava Help"));
    browser_->setObjectName(QStringLiteral("HelpBrowser"));
    browser_->setOpenLinks(true);
    browser_->setOpenExternalLinks(false);
    contents_->setObjectName(QStringLiteral("CmdHelpContents"));
    back_->setObjectName(QStringLiteral("CmdHelpBack"));
    forward_->setObjectName(QStringLiteral("CmdHelpForward"));
    // A new browser has no history, so both start disabled; the signals connected below switch
    // them from then on.
    back_->setEnabled(false);
    forward_->setEnabled(false);

    // Topic 0 has no entry in the page table, so PageUrl falls back to the contents.
    connect(contents_, &QPushButton::clicked, this, [this] { ShowTopic(0); });
    connect(back_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QPushButton::setEnabled);
    // Each page's title names it ("Kestrava Help: Scale"), so the window says where the reader is.
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = browser_->documentTitle();
        setWindowTitle(title.isEmpty() ? tr("Kestrava Help") : title);
    });

    // A plain QWidget, unlike a QDialog, doesn't close on Escape by itself.
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contents_);
    buttons->addWidget(back_);
    buttons->addWidget(forward_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(browser_);
    resize(InitialSize());
}

// About 100 characters of the page font across and 40 lines down, so the pages read well whatever
// the font and pixel density; never more than most of the screen.
QSize HelpWindow::InitialSize() const {
    const QFontMetrics metrics(browser_->font());
    QSize wanted(metrics.averageCharWidth() * 104, metrics.lineSpacing() * 40);
    if (const QScreen* screen = this->screen())
        wanted = wanted.boundedTo(screen->availableGeometry().size() * 9 / 10);
    // Applied last, so the minimum wins over the screen bound: 600 by 400 available cuts 728 by
    // 640 to 540 by 360, which becomes 560 by 420.
    return wanted.expandedTo(QSize(560, 420));
}

void HelpWindow::ShowTopic(int topic) { browser_->setSource(help::PageUrl(topic)); }

QUrl HelpWindow::CurrentPage() const { return browser_->source(); }

QString HelpWindow::PageTitle() const { return browser_->documentTitle(); }

} // namespace kestrava
