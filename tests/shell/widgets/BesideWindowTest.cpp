#include "shell/widgets/BesideWindow.h"

#include <gtest/gtest.h>

namespace kestrava {
namespace {

// A dialog of 500 by 400 beside a window on a screen of 1920 by 1080 (and on one to the right of it).
TEST(BesideWindowTest, LeavesTheWindowUncoveredWhereTheScreenHasRoom) {
    const QRect screen(0, 0, 1920, 1080);
    const QRect second(1920, 0, 1280, 1024);
    const QSize dialog(500, 400);
    struct Case {
        const char* What;
        QRect Screen, Window;
        QPoint At;
    };
    const Case cases[] = {
        {"room on the right", screen, {100, 100, 800, 600}, {900, 100}},
        {"room on the left only", screen, {1000, 100, 800, 600}, {500, 100}},
        {"kept inside the screen's bottom", screen, {100, 900, 800, 150}, {900, 680}},
        {"full width, room below", screen, {0, 0, 1920, 500}, {1420, 500}},
        {"full width, room above", screen, {0, 400, 1920, 680}, {1420, 0}},
        {"on a second screen", second, {2000, 50, 600, 700}, {2600, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const QPoint at = BesideWindow(c.Window, dialog, c.Screen);
        EXPECT_EQ(at, c.At);
        const QRect placed(at, dialog);
        EXPECT_FALSE(placed.intersects(c.Window));
        EXPECT_TRUE(c.Screen.contains(placed));
    }
}

// A window that fills the screen leaves no room: the dialog goes to a corner, off the window's middle,
// on the side with more room.
TEST(BesideWindowTest, WithNoRoomItKeepsOffTheMiddle) {
    const QRect screen(0, 0, 1920, 1080);
    const QSize dialog(500, 400);
    struct Case {
        const char* What;
        QRect Window;
        QPoint At;
    };
    const Case cases[] = {
        {"maximised", screen, {1420, 680}},
        {"more room on the left", {300, 0, 1620, 1080}, {0, 680}},
        {"more room on the right", {0, 0, 1700, 1080}, {1420, 680}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const QPoint at = BesideWindow(c.Window, dialog, screen);
        EXPECT_EQ(at, c.At);
        EXPECT_FALSE(QRect(at, dialog).contains(c.Window.center()));
    }
}

} // namespace
} // namespace kestrava
