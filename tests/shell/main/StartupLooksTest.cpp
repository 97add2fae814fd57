// What start-up leaves out or brings ready-made must look exactly as what it replaced: the pictures
// drawn by the build are the pictures the painter draws now, and windows made when first wanted look
// as those made with the main window.
#include "../MainWindowFakes.h"
#include "../ShellTestApp.h"
#include "platform/TempDir.h"
#include "shell/about/Artwork.h"
#include "shell/history/HistoryWindow.h"
#include "shell/history/HistoryWindows.h"
#include "shell/main/MainWindow.h"
#include "shell/takeoff/TakeoffShell.h"
#include "shell/artwork/ArtworkPaint.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kestrava {
namespace {

// Same size, format, pixel ratio and bytes, row by row (the padding at a row's end aside).
::testing::AssertionResult SameImage(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.format() != b.format() || a.devicePixelRatio() != b.devicePixelRatio())
        return ::testing::AssertionFailure() << "size, format or pixel ratio differ";
    const auto rowBytes = static_cast<std::size_t>(a.width()) * static_cast<std::size_t>(a.depth()) / 8;
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), rowBytes) != 0)
            return ::testing::AssertionFailure() << "row " << y << " differs";
    return ::testing::AssertionSuccess();
}

// The pictures as they were made before any was drawn ahead: painted on a fresh transparent pixmap.
QImage PaintedIcon(int side) {
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    PaintIcon(painter, side);
    painter.end();
    return pixmap.toImage();
}

QImage PaintedLogo(QSize logical, qreal ratio) {
    QPixmap pixmap(QSize(static_cast<int>(std::ceil(logical.width() * ratio)),
                         static_cast<int>(std::ceil(logical.height() * ratio))));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    PaintLogo(painter, logical);
    painter.end();
    return pixmap.toImage();
}

class StartupLooksTest : public ::testing::Test, protected testing::MainWindowFakes {
protected:
    StartupLooksTest() { test::ShellTestApp(); }

    std::unique_ptr<MainWindow> Open(const testing::TempDir& dir) {
        const std::string ini = dir.File("Kestrava.Ini");
        testing::WriteFile(ini, "[Main]\r\nShowInitHelp=NO\r\nBeeps=OFF\r\n");
        return std::make_unique<MainWindow>(ini, Services([] {}));
    }
    static void ShowAndStart(MainWindow& window) {
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window, 2000));
        window.RunCommand("Command1"); // Start shows the history windows
    }
};

TEST_F(StartupLooksTest, PicturesDrawnByTheBuildAreThePicturesPaintedNow) {
    // The window system's sizes come drawn ahead; 20 and 256 are painted when asked for.
    const QIcon icon = AppIcon();
    for (int side : {16, 22, 24, 32, 48, 64, 20, 256}) {
        SCOPED_TRACE(side);
        EXPECT_TRUE(SameImage(icon.pixmap(QSize(side, side)).toImage(), PaintedIcon(side)));
    }
    // The main window's logo comes drawn ahead at ratios 1 and 2; 1.5 and the dialogs' size are painted.
    for (const auto& [logical, ratio] : {std::pair{StripLogoSize, 1.0}, std::pair{StripLogoSize, 2.0},
                                         std::pair{StripLogoSize, 1.5}, std::pair{QSize(85, 41), 1.0}}) {
        SCOPED_TRACE(ratio);
        EXPECT_TRUE(SameImage(LogoPixmap(logical, ratio).toImage(), PaintedLogo(logical, ratio)));
    }
}

// What a user sees of a run after Start: the main window, and each history window with its place.
struct Seen {
    QImage Main;
    QString Focus;
    std::vector<QImage> Histories;
    std::vector<QRect> Places;
    std::vector<bool> TopMost;
    WindowPositions AtLoad, AfterStart;
};

std::vector<double> Flat(const WindowPositions& p) {
    return {p.Length.Top, p.Length.Left, p.Area.Top,   p.Area.Left,   p.Volume.Top,
            p.Volume.Left, p.CutFill.Top, p.CutFill.Left, p.Cost.Top, p.Cost.Left};
}

TEST_F(StartupLooksTest, WindowsMadeWhenFirstWantedLookAsThoseMadeAtLoad) {
    auto run = [this](bool makeAtLoad) {
        testing::TempDir dir;
        std::unique_ptr<MainWindow> window = Open(dir);
        if (makeAtLoad) {
            // Made at once, as the main window used to make them.
            window->Takeoff().Figures();
            for (HistoryKind kind : AllHistoryKinds) window->Histories().Window(kind);
        }
        Seen seen;
        // What the settings file would be given, the windows made or not.
        seen.AtLoad = window->CurrentPositions();
        ShowAndStart(*window);
        seen.Main = window->grab().toImage();
        seen.Focus = window->focusWidget() ? window->focusWidget()->objectName() : QString();
        for (HistoryKind kind : AllHistoryKinds) {
            HistoryWindow& history = *window->Histories().Window(kind);
            EXPECT_TRUE(history.isVisible()) << history.objectName().toStdString();
            seen.Histories.push_back(history.grab().toImage());
            seen.Places.push_back(history.geometry());
            seen.TopMost.push_back(history.TopMost());
        }
        seen.AfterStart = window->CurrentPositions();
        window->GetSession().Exit();
        return seen;
    };
    const Seen late = run(false);
    const Seen early = run(true);
    EXPECT_TRUE(SameImage(late.Main, early.Main));
    EXPECT_EQ(late.Focus, early.Focus);
    for (std::size_t i = 0; i < late.Histories.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(SameImage(late.Histories[i], early.Histories[i]));
        EXPECT_EQ(late.Places[i], early.Places[i]);
        EXPECT_EQ(late.TopMost[i], early.TopMost[i]);
    }
    EXPECT_EQ(Flat(late.AtLoad), Flat(early.AtLoad));
    EXPECT_EQ(Flat(late.AfterStart), Flat(early.AfterStart));
}

} // namespace
} // namespace kestrava
