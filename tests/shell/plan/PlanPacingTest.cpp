#include "shell/plan/FramePacer.h"
#include "shell/plan/PlanWidget.h"

#include "../PaintCount.h"
#include "../ShellTestApp.h"
#include "support/FakeClock.h"

#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kestrava {
namespace {

// The plan on its own, shown: the reader's cross and rubber band are drawn on its image as on every
// pass, and what the screen shows is compared with the image.
class PlanPacingTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ShellTestApp();
        plan = std::make_unique<PlanWidget>();
        plan->StartButton()->hide(); // the screen then shows nothing but the image
        plan->resize(320, 200);
        plan->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(plan.get()));
        plan->Pacer().UseTime(clock, clock);
        plan->installEventFilter(&count);
        Surface& s = plan->Surface();
        s.SetFrame(0, 200, 320, 0);
        s.FillRect(10, 10, 310, 190, colours::White);
        s.Refresh();
        Settle();
    }
    // Runs the event loop until no repaint is asked for or waiting.
    void Settle() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
    QImage Screen() {
        return plan->screen()->grabWindow(plan->winId(), 0, 0, plan->width(), plan->height()).toImage().convertToFormat(
            QImage::Format_RGB32);
    }
    // Twenty passes of a moving cross and rubber band, each followed by a turn of the event loop.
    void Passes() {
        Surface& s = plan->Surface();
        s.SetPenMode(PenMode::Xor);
        double lastX = -1, lastY = 0;
        for (int pass = 0; pass < 20; ++pass) {
            const double x = 40 + 11 * pass, y = 50 + 5 * pass;
            if (lastX >= 0) {
                s.Line(lastX - 6, lastY, lastX + 6, lastY, colours::White);
                s.Line(lastX, lastY - 6, lastX, lastY + 6, colours::White);
                s.Line(30, 40, lastX, lastY, colours::Cyan);
            }
            s.Line(x - 6, y, x + 6, y, colours::White);
            s.Line(x, y - 6, x, y + 6, colours::White);
            s.Line(30, 40, x, y, colours::Cyan);
            lastX = x;
            lastY = y;
            QCoreApplication::processEvents();
        }
    }

    testing::FakeClock clock;
    test::PaintCount count;
    std::unique_ptr<PlanWidget> plan;
};

// With pacing, the passes of one frame make one paint at the frame's end, and the screen then shows
// exactly the image; without it every pass paints. Either way the same pixels reach the screen.
TEST_F(PlanPacingTest, PacedPassesPaintOnceAFrameAndShowTheSameImage) {
    std::vector<QImage> shown, drawn;
    for (const bool paced : {true, false}) {
        SCOPED_TRACE(paced ? "paced" : "not paced");
        plan->Pacer().SetEnabled(paced);
        clock.Advance(1);
        Settle();
        count.Paints = 0;
        Passes();
        if (paced) {
            // The first pass after a quiet frame paints at once; the rest wait for the frame's end.
            EXPECT_EQ(count.Paints, 1);
            EXPECT_TRUE(plan->Pacer().Waiting());
            EXPECT_NE(Screen(), plan->Surface().Image()) << "the later passes are not on the screen yet";
            clock.Advance(plan->Pacer().FrameSeconds() + 0.001);
            Settle();
            EXPECT_EQ(count.Paints, 2);
        } else {
            EXPECT_EQ(count.Paints, 20);
        }
        EXPECT_FALSE(plan->Pacer().Waiting());
        shown.push_back(Screen());
        drawn.push_back(plan->Surface().Image().copy());
        EXPECT_EQ(shown.back(), drawn.back()) << "the screen differs from the image";
        // Undo the passes' last cross and band, so the second run starts from the same image.
        plan->Surface().FillRect(10, 10, 310, 190, colours::White);
        Settle();
        clock.Advance(1);
        Settle();
    }
    EXPECT_EQ(drawn[0], drawn[1]);
    EXPECT_EQ(shown[0], shown[1]);
}

} // namespace
} // namespace kestrava
