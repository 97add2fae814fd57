#include "../SessionFixture.h"
#include "digitiser/ReportEncoder.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <cmath>

namespace kestrava::testing {
namespace {

// The A3 test sheet as the shell hands it over. Unregistered, with the pointer it lies on a tablet frame
// of its own size at 10 lines per mm: sheet mm (x, y) are counts (10 x, 10 (297 - y)).
DrawingState A3(const std::string& path = "/d/a3.pdf") {
    DrawingState d;
    d.Path = path;
    d.Name = path.substr(path.find_last_of('/') + 1);
    d.WidthMm = 420;
    d.HeightMm = 297;
    return d;
}

DrawnSegment Line(double x0, double y0, double x1, double y1) { return {x0, y0, x1, y1}; }

// Its drawn lines: the 200 x 100 mm rectangle from (100, 50) to (300, 150), four lines end to end, and two
// diagonals crossing at (200, 220).
DrawnLines A3Lines() {
    DrawnLines lines;
    lines.Segments = {Line(100, 50, 300, 50),  Line(300, 50, 300, 150), Line(300, 150, 100, 150),
                      Line(100, 150, 100, 50), Line(150, 170, 250, 270), Line(150, 270, 250, 170)};
    return lines;
}

struct Counts {
    double X, Y;
};
Counts FromMm(double x, double y) { return {10 * x, 10 * (297 - y)}; }

class SnapTest : public SessionTest {
protected:
    // A plan at 1:100 on the A3 sheet, shown whole in a view large enough that 3 px are under a mm.
    void OnA3(bool withLines = true) {
        Started();
        ASSERT_TRUE(session->OpenSheet(A3()));
        session->Command("MnuScale1_6");
        ASSERT_EQ(Text("TxtScale"), "1:100");
        session->ViewportResized(2000, 1500);
        if (withLines) session->SetDrawnLines(A3Lines());
    }
    double MmPerPixel() const { return session->View().CountsPerPixel() / 10; }
    void Press(double xMm, double yMm, bool raw = false) {
        const Counts c = FromMm(xMm, yMm);
        session->PointerMoved(0, c.X, c.Y, false, raw);
        session->PointerPressed(1, c.X, c.Y, false, raw);
        session->PointerReleased();
    }
    // The rectangle's corners pressed each 3 px off, the outline closed at its first corner.
    double RectangleThreePixelsOff() {
        const double off = 3 * MmPerPixel();
        EXPECT_LT(off, 1);
        Press(100 + off, 50);
        Press(300, 50 + off);
        Press(300, 150 + off);
        Press(100 + off, 150);
        Press(100 + off, 50);
        const auto& figures = session->Figures().Figures();
        EXPECT_FALSE(figures.empty());
        return figures.empty() || !figures.back().Area ? 0 : *figures.back().Area;
    }
    Counts LastPoint() const {
        const auto& points = session->Points().Points();
        return points.empty() ? Counts{-1, -1} : Counts{points.back().X, points.back().Y};
    }
};

TEST_F(SnapTest, TheRectangleClickedThreePixelsOffItsCornersReadsItsDrawnSize) {
    OnA3();
    EXPECT_TRUE(session->Model().Checked("MnuSnap")) << "on by default for the mouse";
    const double snapped = RectangleThreePixelsOff();
    EXPECT_EQ(numbers::Fixed2(snapped), "200.00");
    EXPECT_NEAR(snapped, 200, 1e-9) << "the corners are taken at full precision";

    session->Command("MnuSnap");
    EXPECT_FALSE(session->Model().Checked("MnuSnap"));
    const double raw = RectangleThreePixelsOff();
    EXPECT_EQ(numbers::Fixed2(raw).rfind("199.", 0), 0u) << numbers::Fixed2(raw);
}

TEST_F(SnapTest, APressLandsOnTheCrossingOrWhereItWasWithAltOrWithNothingInReach) {
    const struct Case {
        const char* What;
        double X, Y;
        bool Raw;
        Counts Lands;
    } cases[] = {
        {"near the crossing", 200.4, 219.7, false, FromMm(200, 220)},
        {"Alt held", 200.4, 219.7, true, FromMm(200.4, 219.7)},
        {"near a corner", 299.2, 150.6, false, FromMm(300, 150)},
        {"near a side's middle", 200.9, 49.5, false, FromMm(200, 50)},
        {"on a side", 250.3, 150.8, false, FromMm(250.3, 150)},
        {"far from every line", 380, 250, false, FromMm(380, 250)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        OnA3();
        Press(c.X, c.Y, c.Raw);
        ASSERT_EQ(session->Points().Points().size(), 1u);
        EXPECT_NEAR(LastPoint().X, c.Lands.X, 1e-9);
        EXPECT_NEAR(LastPoint().Y, c.Lands.Y, 1e-9);
    }
}

TEST_F(SnapTest, TheMarkerShowsWhereAMoveWouldSnapAndWhatItStandsOn) {
    OnA3();
    const struct Case {
        const char* What;
        double X, Y;
        bool Raw;
        std::optional<SnapKind> Kind;
    } cases[] = {
        {"a corner", 100.5, 50.5, false, SnapKind::End},
        {"the crossing", 200.5, 220.5, false, SnapKind::Crossing},
        {"a side's middle", 200.5, 150.5, false, SnapKind::Mid},
        {"a side", 130.5, 150.5, false, SnapKind::OnLine},
        {"Alt held", 100.5, 50.5, true, std::nullopt},
        {"nothing", 380, 250, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const Counts at = FromMm(c.X, c.Y);
        session->PointerMoved(0, at.X, at.Y, false, c.Raw);
        ASSERT_EQ(session->SnapTarget().has_value(), c.Kind.has_value());
        if (c.Kind) {
            EXPECT_EQ(session->SnapTarget()->Kind, *c.Kind);
        }
    }
    EXPECT_TRUE(session->Points().Points().empty()) << "a move is no press";
}

TEST_F(SnapTest, WithoutLinesAPressSnapsToACornerAlreadyTracedOnTheSheet) {
    // A scan, or a page whose lines are not read yet: only the figures' corners.
    OnA3(false);
    Press(100, 50);
    Press(300.12345, 50);
    Press(300, 150);
    Press(100, 50.4);
    const std::size_t points = session->Points().Points().size();
    ASSERT_EQ(session->Figures().Figures().size(), 1u) << "the last press closed the outline on its first corner";
    Press(300.8, 49.6);
    ASSERT_EQ(session->Points().Points().size(), points + 1);
    EXPECT_DOUBLE_EQ(LastPoint().X, FromMm(300.12345, 50).X) << "the corner exactly as traced";
    EXPECT_DOUBLE_EQ(LastPoint().Y, FromMm(300.12345, 50).Y);
    const Counts near = FromMm(100.5, 150.5);
    session->PointerMoved(0, near.X, near.Y);
    EXPECT_FALSE(session->SnapTarget()) << "no corner there";
}

TEST_F(SnapTest, TheTabletAreaAndAnotherSheetHaveNoneOfTheLines) {
    // No drawing: a press stays exactly where it was, even with lines handed over.
    Started();
    session->ViewportResized(2000, 1500);
    session->SetDrawnLines(A3Lines());
    EXPECT_EQ(session->SnapLines(), nullptr);
    session->PointerPressed(1, 1003, 2468);
    session->PointerReleased();
    EXPECT_EQ(LastPoint().X, 1003);
    EXPECT_EQ(LastPoint().Y, 2468);

    OnA3();
    ASSERT_NE(session->SnapLines(), nullptr);
    ASSERT_TRUE(session->OpenSheet(A3("/d/other.pdf")));
    EXPECT_EQ(session->SnapLines(), nullptr) << "the other sheet's lines are not this one's";
    // Lines read for the first page come too late: they are refused.
    auto lines = std::make_shared<const SnapIndex>(A3Lines());
    EXPECT_FALSE(session->SetSnapLines(lines, "/d/a3.pdf", 0));
    EXPECT_EQ(session->SnapLines(), nullptr);
    EXPECT_TRUE(session->SetSnapLines(lines, "/d/other.pdf", 0));
    EXPECT_EQ(session->SnapLines(), lines.get());
    ASSERT_TRUE(session->ShowSheet(0));
    EXPECT_EQ(session->SnapLines(), nullptr);
}

TEST_F(SnapTest, TheSnapSettingsAreKeptOnlyOnceChanged) {
    OnA3();
    session->Exit();
    for (const auto& w : profile.Writes) EXPECT_NE(w.first.rfind("Snap/", 0), 0u) << w.first;

    Started();
    session->Command("MnuSnap");
    session->Snapping().Set(12, true);
    session->Exit();
    EXPECT_EQ(profile.Read("Snap", "Snap"), "OFF");
    EXPECT_EQ(profile.Read("Snap", "Radius"), "12");
    EXPECT_EQ(profile.Read("Snap", "Tablet Presses"), "YES");

    Started();
    EXPECT_FALSE(session->Model().Checked("MnuSnap"));
    EXPECT_EQ(session->Snapping().RadiusPx(), 12);
    EXPECT_TRUE(session->Snapping().TabletPresses());
    // Out of range or unreadable, the radius is kept within bounds or the default.
    session->Snapping().Set(500, false);
    EXPECT_EQ(session->Snapping().RadiusPx(), SnapSettings::LargestRadiusPx);
    profile.Write("Snap", "Radius", "wide");
    Started();
    EXPECT_EQ(session->Snapping().RadiusPx(), SnapSettings::DefaultRadiusPx);
}

TEST_F(SnapTest, TheRadiusIsInScreenPixels) {
    // 8 px by default: a press 6 px off a corner snaps, 10 px off it does not; set to 12, both do.
    for (const double radius : {8.0, 12.0}) {
        SCOPED_TRACE(radius);
        for (const double pixels : {6.0, 10.0}) {
            OnA3();
            session->Snapping().Set(radius, false);
            const double off = pixels * MmPerPixel();
            Press(100 - off, 50);
            const bool snapped = LastPoint().X == FromMm(100, 50).X;
            EXPECT_EQ(snapped, pixels < radius) << pixels << " px off";
        }
    }
}

// A Format 1 tablet at 10 lines per mm over the A3 sheet.
class TabletSnapTest : public SnapTest {
protected:
    void SetUp() override {
        SnapTest::SetUp();
        profile.Set("Emulation", "Format1");
        profile.Set("Setup String", "AB\\013");
        profile.Set("Tablet Height", "297");
        profile.Set("Tablet Width", "420");
    }
    void Burst(int b, int x, int y) {
        const std::string report = EncodeReport(1, b, x, y);
        port.Receive(report.substr(2) + report + report + report + report);
    }
    void TabletPress(Counts c) {
        Burst(1, static_cast<int>(c.X), static_cast<int>(c.Y));
        Burst(0, static_cast<int>(c.X), static_cast<int>(c.Y));
    }
};

TEST_F(TabletSnapTest, ATabletPressSnapsOnlyWhenAskedForAndTheDrawingIsRegistered) {
    const struct Case {
        const char* What;
        bool Ticked;
        bool Registered;
        bool Snaps;
    } cases[] = {
        {"by default", false, true, false},
        {"ticked on a registered drawing", true, true, true},
        {"ticked but unregistered", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        port.SetPortOpen(false); // the last case's session left it open
        OnA3();
        Burst(0, 1, 1);
        ASSERT_TRUE(session->Running());
        session->Snapping().Set(SnapSettings::DefaultRadiusPx, c.Ticked);
        // Registered where it lies: the same placement, now the user's.
        if (c.Registered)
            session->Drawings().Register(session->Drawings().State().PaperToCounts, 0.1, 4);
        const Counts corner = FromMm(100, 50);
        TabletPress({corner.X + 3, corner.Y - 2});
        ASSERT_EQ(session->Points().Points().size(), 1u);
        EXPECT_EQ(LastPoint().X == corner.X && LastPoint().Y == corner.Y, c.Snaps)
            << LastPoint().X << ", " << LastPoint().Y;
    }
}

} // namespace
} // namespace kestrava::testing
