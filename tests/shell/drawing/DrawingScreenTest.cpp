// The plan view over a drawing as the screen shows it, against the sheet drawn afresh from the same
// tiles with the plan multiplied over it by Qt: through zooms, pans in every direction, tiles still
// coming in, smoothing once still, and changes of the plan.
#include "DrawingMaker.h"
#include "../MainWindowFakes.h"
#include "../ShellTestApp.h"
#include "core/session/Session.h"
#include "platform/TempDir.h"
#include "shell/drawing/DrawingCommands.h"
#include "shell/plan/DrawingLayer.h"
#include "shell/main/MainWindow.h"
#include "shell/plan/PlanWidget.h"
#include "support/NoiseDrawing.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace kestrava {
namespace {

const char* const MouseIni =
    "[Main]\r\nEmulation=Format7\r\nScale=100\r\nResolution=10\r\nLPI_or_LPMM=LPMM\r\nShowInitHelp=NO\r\n"
    "Beeps=OFF\r\n";

class DrawingScreenTest : public ::testing::Test, protected testing::MainWindowFakes {
protected:
    DrawingScreenTest() : app_(test::ShellTestApp()) {}
    ~DrawingScreenTest() override { window_.reset(); }

    // The window measuring with the mouse over an A3 sheet of noise of the given kind, rendered a tile
    // at a time as a scan is, or in blocks as a page is.
    void Open(Raster::Kind kind, bool inBlocks = false) {
        testing::WriteFile(dir_.File("Kestrava.Ini"), MouseIni);
        window_ = std::make_unique<MainWindow>(dir_.File("Kestrava.Ini"), Services([] {}));
        window_->resize(900, 640);
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get(), 2000));
        QTest::mouseClick(window_->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        const QString pdf = QString::fromStdString(dir_.File("plan.pdf"));
        ASSERT_TRUE(drawing_maker::WritePdf(pdf, {}));
        ASSERT_TRUE(window_->Drawings().Open(pdf));
        const DrawingState& sheet = S().Drawings().State();
        noise_ = std::make_shared<testing::NoiseDrawing>(sheet.WidthMm, sheet.HeightMm, kind, 64, inBlocks);
        Layer().SetSource(noise_);
        UntilComplete();
    }
    Session& S() { return window_->GetSession(); }
    PlanWidget& Plan() { return window_->Plan(); }
    DrawingLayer& Layer() { return window_->Drawings().Layer(); }

    void UntilComplete() {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                Plan().repaint();
                return Layer().Complete();
            },
            10000));
    }
    void Pan(double dx, double dy) {
        S().View().PanPixels(dx, dy);
        S().ViewChanged();
        Plan().repaint();
    }
    void ZoomAbout(double factor, QPointF at) {
        S().View().ZoomBy(factor, at.x(), at.y());
        S().ViewChanged();
        Plan().repaint();
    }
    void ClickAt(QPointF at) {
        const QPointF global = Plan().mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&Plan(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&Plan(), &release);
        Plan().repaint();
    }

    // The straightforward composition: the sheet drawn whole from the tiles held now, the plan
    // multiplied over it by Qt.
    QImage Afresh() {
        QImage plan = Plan().Surface().Image();
        plan.setDevicePixelRatio(1);
        QImage out = Layer().Afresh();
        QPainter painter(&out);
        painter.setCompositionMode(QPainter::CompositionMode_Multiply);
        painter.drawImage(0, 0, plan);
        return out;
    }
    // The screen and the composition afresh are the same, but where the plan's own widgets (scroll
    // bars, the Start button) lie over it.
    void ExpectScreenAsAfresh(const std::string& what) {
        const QImage shown = Plan().grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage expected = Afresh();
        ASSERT_EQ(shown.size(), expected.size()) << what;
        QRegion covered;
        for (const QWidget* child : Plan().findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->isVisible()) covered |= child->geometry();
        int differing = 0;
        QPoint first;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (shown.pixel(x, y) != expected.pixel(x, y) && !covered.contains(QPoint(x, y)) && differing++ == 0)
                    first = QPoint(x, y);
        EXPECT_EQ(differing, 0) << what << ": first at " << first.x() << "," << first.y();
    }

    QApplication& app_;
    testing::TempDir dir_;
    std::unique_ptr<MainWindow> window_;
    std::shared_ptr<testing::NoiseDrawing> noise_;
};

TEST_F(DrawingScreenTest, ScreenIsTheSheetComposedAfreshAfterEveryStep) {
    struct Step {
        const char* What;
        std::function<void()> Do;
    };
    const QPointF middle(450.25, 300.5), corner(30, 40);
    const std::vector<Step> steps = {
        {"at fit", []  {}},
        {"zoomed in, coarser tiles standing in", [&] { ZoomAbout(3, middle); }},
        {"some finer tiles come", [&] {
             QCoreApplication::processEvents();
             Plan().repaint();
         }},
        {"all come", [&] { UntilComplete(); }},
        {"pan right", [&] { Pan(37, 0); }},
        {"pan left", [&] { Pan(-53, 0); }},
        {"pan down", [&] { Pan(0, 29); }},
        {"pan up", [&] { Pan(0, -41); }},
        {"pan up and right, tiles come", [&] {
             Pan(17, -23);
             UntilComplete();
         }},
        {"pan by a fraction of a pixel", [&] { Pan(10.5, -3.25); }},
        {"pan far, everything new", [&] { Pan(-2000, 900); }},
        {"zoom step", [&] { ZoomAbout(ViewTransform::Step, middle); }},
        {"a figure point clicked", [&] { ClickAt(middle); }},
        {"another, and the plan redrawn", [&] {
             ClickAt(middle + QPointF(120, 45));
             S().ViewChanged();
             Plan().repaint();
         }},
        {"still: smoothed", [&] {
             ASSERT_TRUE(QTest::qWaitFor([&] { return !Layer().Moving(); }, 5000));
             UntilComplete();
         }},
        {"pan after the stillness", [&] { Pan(-64, 65); }},
        {"tiles held back come one render at a time once the view is still, smoothed", [&] {
             noise_->Hold(true);
             Pan(700, -450);
             ASSERT_TRUE(QTest::qWaitFor([&] { return !Layer().Moving(); }, 5000));
             Plan().repaint();
             ASSERT_FALSE(Layer().Complete());
             // Each drawn where it lies beside tiles drawn before it.
             int arrived = 0;
             Layer().OnTileArrived = [&] { ++arrived; };
             while (!Layer().Complete()) {
                 const int before = arrived;
                 noise_->LetThrough(1);
                 ASSERT_TRUE(QTest::qWaitFor([&] { return arrived > before; }, 5000));
                 Plan().repaint();
             }
             Layer().OnTileArrived = nullptr;
             noise_->Hold(false);
         }},
        {"zoomed on the sheet's corner, its edge in view", [&] {
             S().View().Fit();
             ZoomAbout(16, corner);
         }},
        {"pan the edge across", [&] { Pan(250, 130); }},
        {"back, tiles come", [&] {
             Pan(-250, -130);
             UntilComplete();
         }},
    };
    struct Sheet {
        const char* Name;
        Raster::Kind Kind;
        bool InBlocks;
    };
    for (const Sheet& sheet : {Sheet{"grey: ", Raster::Kind::Grey, false}, Sheet{"colour: ", Raster::Kind::Colour, false},
                               Sheet{"colour in blocks: ", Raster::Kind::Colour, true}}) {
        const std::string name = sheet.Name;
        Open(sheet.Kind, sheet.InBlocks);
        ClickAt({200, 150});
        for (const Step& step : steps) {
            step.Do();
            ExpectScreenAsAfresh(name + step.What);
        }
        window_.reset();
    }
}

// A page is read once for a view, not once a tile: at fit its view's tiles come in one render, the
// coarse tile scaled down from them; a zoom and a pan that uncovers new tiles each take one more.
TEST_F(DrawingScreenTest, APageIsRenderedOnceForEachViewThatNeedsNewTiles) {
    Open(Raster::Kind::Colour, true);
    EXPECT_EQ(noise_->Renders(), 1);
    EXPECT_GT(Layer().CachedTiles(), 1);
    ZoomAbout(3, {450.25, 300.5});
    UntilComplete();
    EXPECT_EQ(noise_->Renders(), 2);
    Pan(-400, 0);
    UntilComplete();
    EXPECT_EQ(noise_->Renders(), 3);
    ExpectScreenAsAfresh("after the pan");
}

// Tiles that come one by one each repaint only the view's pixels under them; those paints still leave
// every other tile of the view asked for, so that the view fills without any other paint.
TEST_F(DrawingScreenTest, TilesComingOneByOneFillTheWholeViewByThemselves) {
    Open(Raster::Kind::Grey);
    noise_->Hold(true);
    ZoomAbout(5, {450.25, 300.5});
    ASSERT_FALSE(Layer().Complete());
    // One tile at a time, each with only the paint it asks for, through the event loop.
    int arrived = 0;
    Layer().OnTileArrived = [&] { ++arrived; };
    for (int tile = 0; tile < 100 && !Layer().Complete(); ++tile) {
        const int before = arrived;
        noise_->LetThrough(1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return arrived > before; }, 3000)) << "tile " << tile << " never came";
        QCoreApplication::processEvents();
    }
    Layer().OnTileArrived = nullptr;
    noise_->Hold(false);
    EXPECT_GT(arrived, 4);
    ASSERT_TRUE(Layer().Complete());
    const int held = Layer().CachedTiles();
    Plan().repaint();
    EXPECT_TRUE(Layer().Complete());
    EXPECT_EQ(Layer().CachedTiles(), held);
    ExpectScreenAsAfresh("filled by the tiles' own paints");
}

// A scan shown while it is still read: its partial tiles stay on the screen, the view is not complete,
// and they are rendered again by the layer itself, with no paint from outside, until the reading is
// over and the view is the whole sheet.
TEST_F(DrawingScreenTest, PartialTilesOfAScanStillReadAreRenderedAgainUntilItIsWhole) {
    Open(Raster::Kind::Grey);
    noise_->StillRead(true);
    ZoomAbout(3, {450.25, 300.5});
    int arrived = 0;
    Layer().OnTileArrived = [&] { ++arrived; };
    ASSERT_TRUE(QTest::qWaitFor([&] { return Layer().PartialTiles() > 0 && arrived > 0; }, 5000));
    Plan().repaint();
    EXPECT_FALSE(Layer().Complete());
    ExpectScreenAsAfresh("partial tiles shown");
    // Rendered again while it is read, each time still partial.
    const int renders = noise_->Renders();
    ASSERT_TRUE(QTest::qWaitFor([&] { return noise_->Renders() > renders; }, 5000));
    EXPECT_FALSE(Layer().Complete());
    EXPECT_GT(Layer().PartialTiles(), 0);

    noise_->StillRead(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Layer().PartialTiles() == 0 && Layer().Complete(); }, 5000));
    Layer().OnTileArrived = nullptr;
    // No white left under the sheet's middle: the tiles shown are the whole ones.
    const QImage sheet = Layer().Afresh();
    const QRect view = Plan().rect();
    int white = 0;
    for (int y = 0; y < view.height(); ++y)
        for (int x = 0; x < view.width(); ++x) white += qGray(sheet.pixel(x, y)) == 255;
    EXPECT_LT(white, view.width() * view.height() / 50);
    ExpectScreenAsAfresh("whole");
    // Once whole, nothing more is asked for: the refill has stopped.
    EXPECT_FALSE(Layer().Refilling());
}

} // namespace
} // namespace kestrava
