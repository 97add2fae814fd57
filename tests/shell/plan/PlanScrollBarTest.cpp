// The plan's scroll bars paint in bands of rows what a plain QScrollBar paints in one go.
#include "../ShellTestApp.h"
#include "shell/plan/PlanScrollBar.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace kestrava {
namespace {

// One bar to compare. Length is the side along the bar in pixels, the other side being fixed at
// 15, and Value has to lie within 0 to Maximum, as setValue clamps it.
struct Case {
    Qt::Orientation Orientation;
    int Length;
    int Maximum;
    int Page;
    int Value;
    bool Enabled;
};

TEST(PlanScrollBarTest, PaintsAsAPlainScrollBar) {
    test::ShellTestApp();
    const Case cases[] = {
        {Qt::Vertical, 1065, 3000, 1000, 0, true},     {Qt::Vertical, 1065, 3000, 1000, 1777, true},
        {Qt::Vertical, 1065, 3000, 1000, 3000, true},  {Qt::Vertical, 1065, 100000, 1065, 50001, true},
        {Qt::Vertical, 130, 10, 5, 3, true},           {Qt::Vertical, 63, 10, 5, 3, true},
        {Qt::Vertical, 700, 3000, 1000, 1500, false},  {Qt::Horizontal, 1905, 9000, 1900, 4321, true},
        {Qt::Horizontal, 1905, 9000, 1900, 4321, false}, {Qt::Horizontal, 300, 1, 299, 1, true},
    };
    for (const Case& c : cases) {
        // The window is declared before the bars, so the bars are destroyed first and take
        // themselves off their parent, which then has nothing left to delete.
        QWidget window;
        window.resize(2000, 1200);
        QScrollBar plain(c.Orientation, &window);
        PlanScrollBar banded(c.Orientation, &window);
        const QSize size = c.Orientation == Qt::Vertical ? QSize(15, c.Length) : QSize(c.Length, 15);
        // Both away from the pointer, which the offscreen platform keeps at the screen's corner.
        plain.setGeometry(QRect(QPoint(60, 60), size));
        // The shift goes across the bar: a vertical pair stands at x 60 and 100, each 15 wide, so
        // the two don't overlap.
        banded.setGeometry(QRect(QPoint(60, 60), size).translated(c.Orientation == Qt::Vertical ? 40 : 0,
                                                                  c.Orientation == Qt::Vertical ? 0 : 40));
        for (QScrollBar* bar : {&plain, static_cast<QScrollBar*>(&banded)}) {
            // The range goes in before the value. On a new bar, whose maximum is 99, a value of
            // 1777 would be cut to 99.
            bar->setRange(0, c.Maximum);
            bar->setPageStep(c.Page);
            bar->setValue(c.Value);
            bar->setEnabled(c.Enabled);
        }
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 2000));
        const QImage ours = banded.grab().toImage(), theirs = plain.grab().toImage();
        // The sizes must agree before the loop, which reads the plain bar's pixels at the banded
        // bar's coordinates.
        ASSERT_EQ(ours.size(), theirs.size());
        int differing = 0;
        for (int y = 0; y < ours.height(); ++y)
            for (int x = 0; x < ours.width(); ++x) differing += ours.pixel(x, y) != theirs.pixel(x, y);
        EXPECT_EQ(differing, 0)
            << (c.Orientation == Qt::Vertical ? "vertical " : "horizontal ") << c.Length << " value " << c.Value
            << (c.Enabled ? "" : " disabled");
    }
}

} // namespace
} // namespace kestrava
