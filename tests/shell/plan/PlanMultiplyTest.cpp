// The plan multiplied over the drawing, against Qt's own Multiply composition of the same images.
#include "shell/plan/PlanMultiply.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <random>

namespace kestrava {
namespace {

// A drawing of random greys and colours.
QImage Drawing(QSize size, unsigned seed) {
    QImage image(size, QImage::Format_RGB32);
    std::mt19937 random(seed);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) image.setPixel(x, y, qRgb(random() % 256, random() % 256, random() % 256));
    return image;
}

// A white plan with a few marks: one dark pixel at `column` of every row, a colour run on some rows.
QImage Plan(QSize size, int column, unsigned seed) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    std::mt19937 random(seed);
    for (int y = 0; y < size.height(); ++y) {
        image.setPixel(column, y, qRgb(random() % 255, random() % 255, random() % 255));
        if (y % 3 == 0)
            for (int x = y % 11; x < size.width(); x += 13) image.setPixel(x, y, qRgb(254, 255, 255));
    }
    return image;
}

QImage QtMultiplied(QImage drawing, const QImage& plan, const QRect& area) {
    QPainter painter(&drawing);
    painter.setClipRect(area);
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    painter.drawImage(0, 0, plan);
    painter.end();
    return drawing;
}

struct Case {
    int Width;  // image width
    int Column; // the dark pixel's column: every place within and past a run of eight
    QRect Area; // the part multiplied; outside it the drawing is left alone
};

TEST(PlanMultiplyTest, SameAsQtMultiplyAndOnlyInTheArea) {
    std::vector<Case> cases;
    for (int column = 0; column < 19; ++column) cases.push_back({19, column, QRect(0, 0, 19, 5)});
    for (int column = 0; column < 23; ++column) cases.push_back({23, column, QRect(3, 1, 17, 3)});
    cases.push_back({7, 6, QRect(0, 0, 7, 4)});
    cases.push_back({40, 5, QRect(-4, -2, 100, 100)});
    unsigned seed = 1;
    for (const Case& c : cases) {
        const QSize size(c.Width, 6);
        const QImage drawing = Drawing(size, seed++);
        const QImage plan = Plan(size, c.Column, seed++);
        QImage ours = drawing;
        MultiplyPlan(ours, plan, c.Area);
        const QImage expected = QtMultiplied(drawing, plan, c.Area);
        EXPECT_EQ(ours, expected) << "width " << c.Width << ", dark column " << c.Column << ", area " << c.Area.x()
                                  << "," << c.Area.y();
        // Into a third image, row by row, as the held sheet is composed: the same pixels in the area.
        QImage into = Drawing(size, seed++);
        const QImage before = into;
        const QRect area = c.Area & drawing.rect();
        for (int y = area.top(); y <= area.bottom(); ++y)
            MultiplyPlanRow(reinterpret_cast<const QRgb*>(plan.constScanLine(y)) + area.left(),
                            reinterpret_cast<const QRgb*>(drawing.constScanLine(y)) + area.left(),
                            reinterpret_cast<QRgb*>(into.scanLine(y)) + area.left(), area.width());
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                ASSERT_EQ(into.pixel(x, y), area.contains(x, y) ? expected.pixel(x, y) : before.pixel(x, y))
                    << "width " << c.Width << ", dark column " << c.Column << ", pixel " << x << "," << y;
    }
}

} // namespace
} // namespace kestrava
