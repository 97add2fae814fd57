#include "shell/widgets/WholeTextBox.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <cmath>

namespace kestrava {

namespace {

// The line edit's own margin between its contents and its text, and the width of its cursor.
constexpr int HorizontalMargin = 2;
constexpr int CursorWidth = 1;

QFont Scaled(const QFont& font, double factor) {
    QFont scaled = font;
    if (font.pointSizeF() > 0) scaled.setPointSizeF(font.pointSizeF() * factor);
    else scaled.setPixelSize(std::max(1, static_cast<int>(std::floor(font.pixelSize() * factor))));
    return scaled;
}

} // namespace

WholeTextBox::WholeTextBox(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, &WholeTextBox::TextChanged);
}

void WholeTextBox::SetDesignWidth(int pixels) {
    designWidth_ = pixels;
    // At its design width at the least; wider only when its layout has room and its text asks.
    setMinimumWidth(pixels);
    setMaximumWidth(pixels * MostWidening);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    wanted_ = WantedWidth();
    updateGeometry();
}

int WholeTextBox::WantedWidth() const {
    if (designWidth_ <= 0) return 0;
    // What lies around the text at the design width stays the same at any width.
    const int around = width() - TextRect().width();
    const int needed = static_cast<int>(std::ceil(InkWidth(font()))) + around;
    return std::clamp(needed, designWidth_, designWidth_ * MostWidening);
}

void WholeTextBox::TextChanged() {
    const int wanted = WantedWidth();
    if (wanted == wanted_) return;
    wanted_ = wanted;
    updateGeometry();
}

QSize WholeTextBox::sizeHint() const {
    const QSize line = QLineEdit::sizeHint();
    return designWidth_ > 0 ? QSize(wanted_, line.height()) : line;
}

QSize WholeTextBox::minimumSizeHint() const {
    const QSize line = QLineEdit::minimumSizeHint();
    return designWidth_ > 0 ? QSize(designWidth_, line.height()) : line;
}

QRect WholeTextBox::TextRect() const {
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).marginsRemoved(textMargins());
    return r.adjusted(HorizontalMargin, 0, -HorizontalMargin, 0);
}

double WholeTextBox::InkWidth(const QFont& font) const {
    const QString shown = text();
    if (shown.isEmpty()) return 0;
    const QFontMetricsF metrics(font);
    // The line edit scrolls once the text and its cursor are wider than the line; a first or last
    // glyph that reaches past its advance must fit as well.
    return metrics.horizontalAdvance(shown) + CursorWidth + std::max(0.0, -metrics.leftBearing(shown.front())) +
           std::max(0.0, -metrics.rightBearing(shown.back()));
}

bool WholeTextBox::FitsIn(const QFont& font, int width) const { return InkWidth(font) <= width; }

bool WholeTextBox::Fits() const { return FitsIn(font(), TextRect().width()); }

QFont WholeTextBox::ShownFont() const {
    const int width = TextRect().width();
    if (FitsIn(font(), width)) return font();
    // From the share that the width alone asks for, down in small steps until hinting agrees.
    const double advance = QFontMetricsF(font()).horizontalAdvance(text());
    double factor = advance > 0 ? std::min(1.0, width / advance) : 1.0;
    for (; factor > SmallestFont; factor -= 0.02) {
        const QFont shrunk = Scaled(font(), factor);
        if (FitsIn(shrunk, width)) return shrunk;
    }
    return Scaled(font(), SmallestFont);
}

QString WholeTextBox::ShownText() const {
    const QFont shown = ShownFont();
    if (FitsIn(shown, TextRect().width())) return text();
    return QFontMetrics(shown).elidedText(text(), Qt::ElideRight, TextRect().width() - CursorWidth);
}

void WholeTextBox::paintEvent(QPaintEvent* event) {
    if (Fits()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    PaintShrunkText(painter);
}

void WholeTextBox::PaintShrunkText(QPainter& painter) const {
    const QRect area = TextRect();
    painter.save();
    painter.setClipRect(area);
    painter.setFont(ShownFont());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    const Qt::Alignment horizontal = QStyle::visualAlignment(layoutDirection(), alignment()) & Qt::AlignHorizontal_Mask;
    painter.drawText(area, static_cast<int>(horizontal | Qt::AlignVCenter | Qt::TextSingleLine), ShownText());
    painter.restore();
}

} // namespace kestrava
