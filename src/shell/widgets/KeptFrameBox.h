#pragma once
#include "shell/widgets/WholeTextBox.h"

#include <QImage>
#include <QRect>

#include <memory>

namespace kestrava {

// A line edit that keeps the pixels of its frame, and of the strip behind its corners, between paints:
// a box whose text changes several times a second (the coordinates while a tablet streams) then costs
// a copy of those pixels and its text, instead of the style's rounded frame and a repaint of the strip
// under it every time. It looks exactly like a plain line edit; where the pixels cannot be kept exactly
// (a fractional device pixel ratio) it paints as one. A text too long for it shows whole, as in any
// WholeTextBox.
class KeptFrameBox : public WholeTextBox {
    Q_OBJECT
public:
    explicit KeptFrameBox(QWidget* parent = nullptr);
    ~KeptFrameBox() override;

    // Off: paints as a plain line edit, for comparison.
    void SetKeeping(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    class PanelStyle;
    // What the kept pixels depend on; a change of any of it paints them again.
    struct Look {
        QRect Rect, ParentRect;
        int State = 0, LineWidth = 0;
        qint64 Palette = 0, ParentPalette = 0;
        qreal Ratio = 0;
        QImage::Format Format = QImage::Format_Invalid;
        bool operator==(const Look&) const = default;
    };
    bool CanKeep(qreal ratio) const;
    Look CurrentLook(QImage::Format format) const;
    void KeepFrame(const Look& look);

    std::unique_ptr<PanelStyle> style_;
    bool keeping_ = true;
    QImage kept_;
    Look look_;
};

} // namespace kestrava
