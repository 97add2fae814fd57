#pragma once
#include <QFont>
#include <QLineEdit>
#include <QRect>
#include <QString>

class QPainter;

namespace kestrava {

// A read-only box for a number: a text that fits is shown exactly as a line edit shows it. One wider
// than the box asks its layout for a wider box (up to MostWidening times its design width); where the
// layout has no room, it is drawn whole in a smaller font, and where even the smallest is too large,
// cut with an ellipsis. A plain line edit shows such a text from its start or its end, cut at the edge,
// so that 11153634720000.0 reads as 53634720000.0: another number, with nothing to say so.
class WholeTextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit WholeTextBox(QWidget* parent = nullptr);

    // The smallest font a text is shrunk to, as a share of the box's own.
    static constexpr double SmallestFont = 0.75;
    static constexpr int MostWidening = 3;

    // The width the box has while its text fits; it grows beyond it only for a text that does not.
    void SetDesignWidth(int pixels);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // True when the text shows whole in the box's own font.
    bool Fits() const;
    // The font the text is drawn in: the box's own when it fits.
    QFont ShownFont() const;
    // The text as drawn: all of it, or its start and an ellipsis.
    QString ShownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    // Draws the text alone, shrunk or cut, over a panel already painted.
    void PaintShrunkText(QPainter& painter) const;

private:
    // Where the line edit lays out its text.
    QRect TextRect() const;
    // How wide the text's line must be for the text to show whole in `font`.
    double InkWidth(const QFont& font) const;
    bool FitsIn(const QFont& font, int width) const;
    // The width the box wants for its text, between its design width and MostWidening times it.
    int WantedWidth() const;
    void TextChanged();

    int designWidth_ = 0; // 0: no design width, the box is sized as a line edit
    int wanted_ = 0;
};

} // namespace kestrava
