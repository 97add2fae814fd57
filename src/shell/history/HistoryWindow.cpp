#include "shell/history/HistoryWindow.h"

#include "shell/widgets/WholeTextBox.h"

#include <QCloseEvent>
#include <QColor>
#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kestrava {

namespace {

constexpr double TwipsPerInch = 1440;
// The design boxes hold barely a dozen characters of today's default font; the windows open a
// quarter larger than their design size so a history line fits.
constexpr double Readable = 1.25;
constexpr QColor BoxBackground{255, 255, 224};

// Twips are 1/1440 of a logical inch: the screen's logical resolution says how many make a pixel
// (15 on a screen of 96 dots per inch).
struct TwipsPerPixel {
    double X = 15, Y = 15;
};

TwipsPerPixel ScreenTwips() {
    TwipsPerPixel perPixel;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        if (screen->logicalDotsPerInchX() > 0) perPixel.X = TwipsPerInch / screen->logicalDotsPerInchX();
        if (screen->logicalDotsPerInchY() > 0) perPixel.Y = TwipsPerInch / screen->logicalDotsPerInchY();
    }
    return perPixel;
}

int Pixels(double twips, double perPixel) { return static_cast<int>(std::lround(twips / perPixel)); }
int ReadablePixels(int twips, double perPixel) { return static_cast<int>(std::lround(twips * Readable / perPixel)); }

const HistoryWindowDesign Designs[] = {
    {HistoryKind::Length, "FrmLen", "TxtLHist", "TxtAccumL", "MnuLHist", {132, 1404, 1584, 1452},
     {25, 0, 1476, 1104}, {25, 1152, 1215, 285}},
    {HistoryKind::Area, "FrmArea", "TxtAHist", "TxtAccumA", "MnuAHist", {1056, 2856, 1596, 1440},
     {25, 0, 1476, 1104}, {48, 1152, 1215, 285}},
    {HistoryKind::Volume, "FrmVol", "TxtVHist", "TxtAccumV", "MnuVHist", {3552, 1416, 1584, 1452},
     {25, 0, 1476, 1104}, {25, 1152, 1236, 288}},
    {HistoryKind::CutFill, "FrmCandF", "TxtCFHist", "TxtAccumCF", "MnuCFHist", {4092, 5520, 1596, 1452},
     {0, 0, 1500, 1104}, {0, 1152, 1260, 288}},
    {HistoryKind::Cost, "FrmCost", "TxtCostHist", "TxtAccumCost", "MnuCostHist", {5292, 1608, 1596, 1452},
     {0, 0, 1500, 1104}, {0, 1152, 1260, 288}},
};

// The engine ends history lines with CR LF; the box shows each as a line of its own.
std::string AsShown(const std::string& text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        shown += text[i];
    }
    return shown;
}

QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

} // namespace

const HistoryWindowDesign& HistoryDesign(HistoryKind kind) {
    for (const HistoryWindowDesign& design : Designs)
        if (design.Kind == kind) return design;
    return Designs[0];
}

HistoryWindow::HistoryWindow(const HistoryWindowDesign& design, DisplayModel& model, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      design_(design), model_(model), mainWindow_(mainWindow) {
    setObjectName(QString::fromLatin1(design.Form));
    // Shown by the program, never by the user's wish to type here: the main window keeps the focus.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Closing it only hides it; the program ends with its main window alone.
    setAttribute(Qt::WA_QuitOnClose, false);
    const TwipsPerPixel perPixel = ScreenTwips();
    const double x = perPixel.X, y = perPixel.Y;

    history_ = new QPlainTextEdit(this);
    history_->setObjectName(QString::fromLatin1(design.History));
    history_->setReadOnly(true);
    history_->setLineWrapMode(QPlainTextEdit::NoWrap);
    history_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    history_->setMinimumSize(Pixels(design.HistoryBox.Width, x), Pixels(design.HistoryBox.Height, y));

    // A total longer than its box widens it, or shows whole in a smaller font, never as its last
    // digits alone.
    auto* total = new WholeTextBox(this);
    total_ = total;
    total_->setObjectName(QString::fromLatin1(design.Total));
    total_->setReadOnly(true);
    total->SetDesignWidth(ReadablePixels(design.TotalBox.Width, x));

    auto* layout = new QVBoxLayout(this);
    const int side = Pixels(design.HistoryBox.Left, x);
    layout->setContentsMargins(side, Pixels(design.HistoryBox.Top, y), side, 2);
    layout->setSpacing(Pixels(design.TotalBox.Top - design.HistoryBox.Top - design.HistoryBox.Height, y));
    layout->addWidget(history_, 1);
    layout->addWidget(total_, 0, Qt::AlignLeft);

    const int width = std::max(design.HistoryBox.Left + design.HistoryBox.Width, design.TotalBox.Left + design.TotalBox.Width) +
                      design.HistoryBox.Left;
    const int height = design.TotalBox.Top + design.TotalBox.Height + 30;
    resize(ReadablePixels(width, x), ReadablePixels(height, y));
    PlaceAt({static_cast<double>(design.Window.Top), static_cast<double>(design.Window.Left)});

    subscription_ = model_.Subscribe(
        [this](const std::string& name, DisplayModel::Field field) { OnModelChanged(name, field); });
    ShowCaption();
    ShowHistory();
    ShowTotal();
    ShowColours();
}

HistoryWindow::~HistoryWindow() { model_.Unsubscribe(subscription_); }

void HistoryWindow::PlaceAt(WindowPosition twips) {
    placedTwips_ = twips;
    const TwipsPerPixel perPixel = ScreenTwips();
    placedPixels_ = OnScreen(QPoint(Pixels(twips.Left, perPixel.X), Pixels(twips.Top, perPixel.Y)));
    placed_ = true;
    move(placedPixels_);
}

QPoint HistoryWindow::OnScreen(QPoint at) const {
    // A position stored on a larger screen, at another scale, or by hand may lie outside this one: the
    // window comes back inside, title bar included, as near to it as it fits. The stored position is
    // what is saved again, as long as the user does not move the window.
    const QScreen* screen = QGuiApplication::screenAt(at);
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return at;
    const QRect area = screen->availableGeometry();
    const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    const QSize outer = frameGeometry().size().expandedTo(size() + QSize(0, titleBar));
    const int x = std::max(area.left(), std::min(at.x(), area.right() + 1 - outer.width()));
    const int y = std::max(area.top(), std::min(at.y(), area.bottom() + 1 - outer.height()));
    return {x, y};
}

WindowPosition HistoryWindow::Position() const {
    const QPoint at = pos();
    if (placed_ && at == placedPixels_) return placedTwips_;
    const TwipsPerPixel perPixel = ScreenTwips();
    return {std::round(at.y() * perPixel.Y), std::round(at.x() * perPixel.X)};
}

bool HistoryWindow::TopMost() const { return windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

void HistoryWindow::SetTopMost(bool topMost) {
    if (TopMost() == topMost) {
        if (topMost && isVisible()) raise();
        return;
    }
    // Changing a window flag re-creates the native window and hides it: keep where and how it stood.
    const bool wasVisible = isVisible();
    const QPoint at = pos();
    const QSize size = this->size();
    setWindowFlag(Qt::WindowStaysOnTopHint, topMost);
    move(at);
    resize(size);
    if (wasVisible) show();
}

bool HistoryWindow::event(QEvent* event) {
    // Shown, the window has its final size: an unmoved one is kept inside the screen at that size.
    if (event->type() == QEvent::Show && placed_ && pos() == placedPixels_) {
        placedPixels_ = OnScreen(placedPixels_);
        move(placedPixels_);
    }
    if (event->type() == QEvent::WindowActivate && mainWindow_ && mainWindow_->isVisible())
        mainWindow_->activateWindow();
    return QWidget::event(event);
}

void HistoryWindow::closeEvent(QCloseEvent* event) {
    // Accepted, the close only hides the window: nothing deletes it on close.
    event->accept();
    emit ClosedByUser(design_.Kind);
}

void HistoryWindow::OnModelChanged(const std::string& name, DisplayModel::Field field) {
    if (name == design_.Form) {
        if (field == DisplayModel::Field::Text) ShowCaption();
    } else if (name == design_.History) {
        if (field == DisplayModel::Field::Text) ShowHistory();
        if (field == DisplayModel::Field::Colour) ShowColours();
    } else if (name == design_.Total) {
        if (field == DisplayModel::Field::Text) ShowTotal();
        if (field == DisplayModel::Field::Colour) ShowColours();
    }
}

void HistoryWindow::ShowCaption() {
    // A window title has no access keys: "Cut&Fill" is shown as it is written.
    const QString caption = FromUtf8(model_.Text(design_.Form));
    setWindowTitle(caption);
    history_->setAccessibleName(caption + QStringLiteral(" history"));
    total_->setAccessibleName(caption + QStringLiteral(" total"));
}

void HistoryWindow::ShowHistory() {
    std::string shown = AsShown(model_.Text(design_.History));
    if (shown == shownHistory_) return;
    if (!shownHistory_.empty() && shown.starts_with(shownHistory_)) {
        // The usual case, a figure's line appended: add it without laying the whole text out again.
        QTextCursor end(history_->document());
        end.movePosition(QTextCursor::End);
        end.insertText(FromUtf8(shown.substr(shownHistory_.size())));
    } else {
        history_->setPlainText(FromUtf8(shown));
    }
    shownHistory_ = std::move(shown);
    history_->verticalScrollBar()->setValue(history_->verticalScrollBar()->maximum());
}

void HistoryWindow::ShowTotal() { total_->setText(FromUtf8(model_.Text(design_.Total))); }

void HistoryWindow::ShowColours() {
    auto paint = [](QWidget& box, Rgb colour) {
        QPalette palette = box.palette();
        palette.setColor(QPalette::Base, BoxBackground);
        palette.setColor(QPalette::Text, QColor(colour.R, colour.G, colour.B));
        box.setPalette(palette);
    };
    paint(*history_, model_.Colour(design_.History));
    paint(*total_, model_.Colour(design_.Total));
}

} // namespace kestrava
