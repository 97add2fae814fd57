#pragma once
#include <QColor>
#include <QWidget>

namespace kestrava {

// A small status light: a filled circle in one colour.
class LightWidget : public QWidget {
    Q_OBJECT
public:
    explicit LightWidget(QWidget* parent = nullptr);

    void SetColour(const QColor& colour);
    QColor Colour() const { return colour_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_{Qt::lightGray};
};

} // namespace kestrava
