#include "../SessionFixture.h"

#include <algorithm>

namespace kestrava::testing {
namespace {

// A 420 by 297 mm sheet as the shell hands it over. Unregistered, with the pointer it lies on a tablet
// frame of its own size at 10 lines per mm: sheet mm (x, y) are counts (10 x, 10 (297 - y)).
DrawingState Page(const std::string& path) {
    DrawingState d;
    d.Path = path;
    d.Name = path.substr(path.find_last_of('/') + 1);
    d.WidthMm = 420;
    d.HeightMm = 297;
    return d;
}

class ScaleRegionsTest : public SessionTest {
  protected:
    // A plan at 1:100 on a drawing's sheet.
    void PlanAt100() {
        Started();
        ASSERT_TRUE(session->OpenSheet(Page("/d/plan.pdf")));
        session->Command("MnuScale1_6");
        ASSERT_EQ(Text("TxtScale"), "1:100");
    }
    // New Scale Region, the rectangle from (x1, y1) to (x2, y2) counts, its scale typed (none: not asked).
    void DragRegion(double x1, double y1, double x2, double y2, const std::string& scale) {
        if (!scale.empty()) {
            dialogs.ChoiceAnswers.push_back(0); // Type a scale
            dialogs.InputAnswers.push_back(scale);
        }
        session->Command("MnuNewScaleRegion");
        session->PointerPressed(1, x1, y1);
        session->PointerMoved(1, (x1 + x2) / 2, (y1 + y2) / 2);
        session->PointerMoved(1, x2, y2);
        session->PointerReleased();
    }
    const Figure& Last() const { return session->Figures().Figures().back(); }
    bool ShowsText(const std::string& text) const {
        return std::any_of(surface.ShownTexts.begin(), surface.ShownTexts.end(),
                           [&](const RecordingSurface::Op& op) { return op.Str == text; });
    }
};

TEST_F(ScaleRegionsTest, AFigureReadsAtTheScaleOfTheRegionHoldingItsFirstPoint) {
    // Dragged with the mouse, or pressed at two corners as with a tablet: the same region.
    for (const bool drag : {true, false}) {
        SCOPED_TRACE(drag ? "dragged" : "two presses");
        PlanAt100();
        if (drag) {
            DragRegion(2000, 200, 3000, 1200, "20");
        } else {
            dialogs.ChoiceAnswers.push_back(0);
            dialogs.InputAnswers.push_back(std::string("20"));
            session->Command("MnuNewScaleRegion");
            Click(3000, 1200);
            Click(2000, 200);
        }
        ASSERT_EQ(session->Sheets().Current().Regions.size(), 1u);
        const ScaleRegion& region = session->Sheets().Current().Regions[0];
        EXPECT_DOUBLE_EQ(region.LeftMm, 200);
        EXPECT_DOUBLE_EQ(region.RightMm, 300);
        EXPECT_DOUBLE_EQ(region.TopMm, 177);
        EXPECT_DOUBLE_EQ(region.BottomMm, 277);
        EXPECT_EQ(region.Scale.Denominator, 20);
        EXPECT_EQ(region.Scale.Origin, ScaleOrigin::Entered);
        EXPECT_EQ(Text("TxtScale"), "1:100") << "marking the region leaves the sheet's scale in force";
        EXPECT_EQ(session->Figures().Figures().size(), 0u) << "the corners are no figure";

        Square(2100, 300, 500); // 50 mm a side at 1:20: 1 m
        EXPECT_DOUBLE_EQ(*Last().Area, 1);
        EXPECT_EQ(Last().Calibration.Scale, 20) << "the figure keeps the scale it was measured at";
        EXPECT_EQ(Text("TxtScale"), "1:100") << "the sheet's scale is back once the figure is done";
        Square(100, 100, 1000); // 100 mm a side at 1:100: 10 m
        EXPECT_DOUBLE_EQ(*Last().Area, 100);
        EXPECT_EQ(Last().Calibration.Scale, 100);
        // Only the first point counts: starting outside, the figure is at the plan's scale throughout.
        Square(1600, 300, 500);
        EXPECT_DOUBLE_EQ(*Last().Area, 25);
    }
}

TEST_F(ScaleRegionsTest, AnAbandonedFigureInARegionPutsTheSheetsScaleBack) {
    PlanAt100();
    DragRegion(2000, 200, 3000, 1200, "20");
    Click(2100, 300);
    Click(2600, 300);
    EXPECT_EQ(Text("TxtScale"), "1:20");
    EXPECT_EQ(Text("TxtFit"), "1:20 in Region 1");
    session->Command("MnuCancelFigure");
    EXPECT_EQ(Text("TxtScale"), "1:100");
    EXPECT_EQ(Text("TxtFit"), "1:100 set by you");
    // A scale chosen while a region's is in force is the sheet's from then on.
    Click(2100, 300);
    session->Command("MnuScale1_5");
    const std::string chosen = Text("TxtScale");
    session->Command("MnuCancelFigure");
    EXPECT_EQ(Text("TxtScale"), chosen);
}

TEST_F(ScaleRegionsTest, AFitInForceWinsOverTheRegions) {
    PlanAt100();
    DragRegion(2000, 200, 3000, 1200, "20");
    // 2 mm per count, turned by nothing: a 500-count square is 1000 m a side.
    session->Cal().UseFit({{{0, 0}, {0, 0}, true}, {{1000, 0}, {2000, 0}, true}});
    session->ScaleChosen(ScaleOrigin::Fit);
    Square(2100, 300, 500);
    EXPECT_NEAR(*Last().Area, 1e6, 1e-6);
    session->Command("MnuNewScaleRegion");
    EXPECT_NE(dialogs.Log.back().Text.find("A control-point fit is in force"), std::string::npos);
    EXPECT_EQ(session->Sheets().Current().Regions.size(), 1u);
}

TEST_F(ScaleRegionsTest, ARegionIsDrawnOnItsOwnSheetOnlyAndCanBeDeleted) {
    PlanAt100();
    DragRegion(2000, 200, 3000, 1200, "20");
    EXPECT_TRUE(ShowsText("1:20"));
    const auto regionLine = [&] {
        return std::count_if(surface.Shown.begin(), surface.Shown.end(), [](const RecordingSurface::ShownLine& l) {
            return l.X1 == 2000 && l.Y1 == 1200 && l.X2 == 3000 && l.Y2 == 1200;
        });
    };
    EXPECT_EQ(regionLine(), 1) << "its top edge, once; the rubber band is gone";

    session->OpenSheet(Page("/d/other.pdf"));
    EXPECT_FALSE(ShowsText("1:20"));
    EXPECT_EQ(regionLine(), 0);
    session->ShowSheet(0);
    EXPECT_TRUE(ShowsText("1:20"));

    dialogs.ChoiceAnswers.push_back(0);
    session->Command("MnuDeleteScaleRegion");
    EXPECT_EQ(dialogs.Log.back().Details, "Region 1, 1:20, 100 by 100 mm at 200, 177 mm\n");
    EXPECT_TRUE(session->Sheets().Current().Regions.empty());
    EXPECT_FALSE(ShowsText("1:20"));
    Square(2100, 300, 500);
    EXPECT_DOUBLE_EQ(*Last().Area, 25);
}

TEST_F(ScaleRegionsTest, ARegionNeedsADrawingAndTwoCornersApart) {
    Started();
    session->Command("MnuNewScaleRegion");
    EXPECT_EQ(dialogs.Log.back().Text,
              "A scale region is a part of a drawing's sheet: open the drawing first (File > Open Drawing).");
    session->OpenSheet(Page("/d/plan.pdf"));
    session->Command("MnuScale1_6");
    DragRegion(2000, 200, 3000, 200, "");
    EXPECT_EQ(dialogs.Log.back().Text, "The two corners lie on one line, so they mark no region.");
    EXPECT_TRUE(session->Sheets().Current().Regions.empty());
    // Cancelling the scale leaves no region either.
    dialogs.ChoiceAnswers.push_back(-1);
    session->Command("MnuNewScaleRegion");
    Click(2000, 200);
    Click(3000, 1200);
    EXPECT_TRUE(session->Sheets().Current().Regions.empty());
    EXPECT_EQ(Text("TxtStatus"), "Waiting");
}

TEST_F(ScaleRegionsTest, APageStatingItsScaleOpensWithItInForce) {
    Started();
    PageScales stated;
    stated.Regions.push_back({5, 5, 415, 292, 100, "1:100", ""});
    ASSERT_TRUE(session->OpenSheet(Page("/d/vp.pdf"), stated));
    EXPECT_EQ(Text("TxtStatus"), "Scale from the drawing: 1:100");
    EXPECT_EQ(Text("TxtScale"), "1:100");
    EXPECT_EQ(Text("TxtFit"), "1:100 from the drawing");
    EXPECT_TRUE(session->Sheets().Current().Regions.empty()) << "a region over the whole page is its scale";
    Square(100, 100, 1000);
    EXPECT_DOUBLE_EQ(*Last().Area, 100) << "no question: the drawing says its scale";
    EXPECT_TRUE(dialogs.Log.empty());
    session->Command("MnuScale1_5"); // the user's scale wins
    Square(100, 100, 1000);
    EXPECT_LT(*Last().Area, 100);
}

TEST_F(ScaleRegionsTest, AViewportThatCannotBeUsedIsANoteAndTheSheetAsks) {
    Started();
    PageScales stated;
    stated.Notes.push_back("Viewport 1 has no usable conversion factor: its scale is left out.");
    ASSERT_TRUE(session->OpenSheet(Page("/d/vp.pdf"), stated));
    EXPECT_EQ(Text("TxtStatus"), "Viewport 1 has no usable conversion factor: its scale is left out.");
    EXPECT_EQ(Text("TxtFit"), "No scale yet");
    Click(100, 100);
    clock.Advance(0.001);
    ASSERT_FALSE(dialogs.Log.empty());
    EXPECT_EQ(dialogs.Log.back().Title, "Scale");
}

TEST_F(ScaleRegionsTest, ViewportsSmallerThanThePageAreItsRegions) {
    Started();
    PageScales stated;
    stated.Regions.push_back({200, 177, 300, 277, 20, "1:20", "Detail 3"});
    stated.Notes.push_back("Viewport 2 states a scale that cannot be used: it is left out.");
    ASSERT_TRUE(session->OpenSheet(Page("/d/vp.pdf"), stated));
    EXPECT_EQ(Text("TxtStatus"),
              "Scale from the drawing: 1:20 in Detail 3. Viewport 2 states a scale that cannot be used: it is left out.");
    ASSERT_EQ(session->Sheets().Current().Regions.size(), 1u);
    EXPECT_EQ(session->Sheets().Current().Regions[0].Scale.Origin, ScaleOrigin::Drawing);
    Square(2100, 300, 500);
    EXPECT_DOUBLE_EQ(*Last().Area, 1) << "a figure in the region needs no scale of the sheet";
    EXPECT_TRUE(dialogs.Log.empty());
    Click(100, 100); // the rest of the sheet has none yet: it asks
    clock.Advance(0.001);
    ASSERT_FALSE(dialogs.Log.empty());
    EXPECT_EQ(dialogs.Log.back().Title, "Scale");
    // Shown again, the page is not given its regions a second time.
    session->OpenSheet(Page("/d/other.pdf"));
    session->OpenSheet(Page("/d/vp.pdf"), stated);
    EXPECT_EQ(session->Sheets().Current().Regions.size(), 1u);
}

// A sheet's regions are the job's: saved (as a job of version 2, even of one sheet) and opened again.
TEST_F(ScaleRegionsTest, RegionsAreKeptInTheJob) {
    PlanAt100();
    DragRegion(2000, 200, 3000, 1200, "20");
    const JsonValue saved = JobToJson(session->CaptureJob(), "");
    EXPECT_EQ(saved.Find("version")->AsNumber(), 2);
    const Job job = JobFromJson(saved);
    Make();
    session->Command("Command1");
    session->RestoreJob(job);
    ASSERT_TRUE(session->OpenSheet(Page("/d/plan.pdf")));
    ASSERT_EQ(session->Sheets().Current().Regions.size(), 1u);
    EXPECT_EQ(session->Sheets().Current().Regions[0].Scale.Denominator, 20);
    for (const auto& [x, y] : {std::pair{2100.0, 300.0}, {2200.0, 300.0}, {2200.0, 400.0}, {2100.0, 400.0}, {2100.0, 300.0}})
        Click(x, y);
    EXPECT_NEAR(*Last().Area, 0.04, 1e-9) << "10 mm squared at 1:20";
}

} // namespace
} // namespace kestrava::testing
