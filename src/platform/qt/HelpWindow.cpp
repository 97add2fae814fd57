/*
 * Shows the compiled-in help pages in a text browser, with buttons for the contents and for moving
 * through the pages visited; no page is loaded until ShowTopic is called.
 */
#include "platform/qt/HelpWindow.h"

#include "platform/qt/HelpPages.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace kestrava {

HelpWindow::HelpWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), browser_(new QTextBrowser(this)),
      contents_(new QPushButton(tr("&Contents"), this)), back_(new QPushButton(tr("&Back"), this)),
      forward_(new QPushButton(tr("&Forward"), this)) {
    // The pages must be registered before the browser is asked for a qrc address.
    help::LoadPages();
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(tr("Kestrava Help"));
    browser_->setObjectName(QStringLiteral("HelpBrowser"));
    browser_->setOpenLinks(true);
    // Links between pages are followed inside the browser; external ones aren't handed to the
    // desktop.
    browser_->setOpenExternalLinks(false);
    contents_->setObjectName(QStringLiteral("CmdHelpContents"));
    back_->setObjectName(QStringLiteral("CmdHelpBack"));
    forward_->setObjectName(QStringLiteral("CmdHelpForward"));
    // The browser's signals switch these two on and off later; with no history yet, both start
    // disabled.
    back_->setEnabled(false);
    forward_->setEnabled(false);

    // Topic 0 has no page of its own, so PageUrl falls back to the contents.
    connect(contents_, &QPushButton::clicked, this, [this] { ShowTopic(0); });
    connect(back_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QPushButton::setEnabled);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contents_);
    buttons->addWidget(back_);
    buttons->addWidget(forward_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(browser_);
    resize(640, 560);
}

void HelpWindow::ShowTopic(int topic) { browser_->setSource(help::PageUrl(topic)); }

QUrl HelpWindow::CurrentPage() const { return browser_->source(); }

QString HelpWindow::PageTitle() const { return browser_->documentTitle(); }

} // namespace kestrava
