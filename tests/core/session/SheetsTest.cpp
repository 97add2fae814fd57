/*
 * Drives a measuring session through jobs of one or more sheets and checks that scale, fit, slope
 * and figures stay with the sheet they were made on. A test opens a drawing with OpenSheet, sets
 * its scale by a menu command or by answering the question that the first press raises, traces
 * squares, then moves with ShowSheet and looks again. The point list and the text boxes follow the
 * sheet shown, while the figure list and the saved totals cover the whole job. A drawing needs its
 * scale before tracing, because a press without one asks instead of starting a figure.
 */
#include "../SessionFixture.h"

#include <cmath>
#include <functional>

namespace kestrava::testing {
namespace {

// 10 lines per mm. A sheet's drawing as the shell hands it over: 420 by 297 mm.
DrawingState Page(const std::string& path, int page) {
    // The page counts from 0 here but from 1 in the texts shown to the user: page 0 of /d/plan.pdf
    // appears as "plan.pdf page 1". The name is whatever follows the last slash of the path.
    DrawingState d;
    d.Path = path;
    d.Name = path.substr(path.find_last_of('/') + 1);
    d.Page = page;
    d.PageCount = 2;
    d.WidthMm = 420;
    d.HeightMm = 297;
    return d;
}

class SheetsTest : public SessionTest {
  protected:
    // The next press asks for the sheet's scale: the question comes once the press is over.
    void Asked(int answer) {
        // The answer is queued before the clock moves, because moving it is what lets the waiting
        // question run, and the question takes its answer at that moment.
        dialogs.ChoiceAnswers.push_back(answer);
        clock.Advance(0.001);
    }
    // Reads the newest figure of the job, whichever sheet it is on. At least one figure with an
    // area must exist, since neither the list nor the optional is checked before it is used.
    double LastArea() const { return *session->Figures().Figures().back().Area; }
};

TEST_F(SheetsTest, WithoutADrawingTheJobIsItsTabletSheetAtTheSettingsScale) {
    Started();
    ASSERT_EQ(session->Sheets().Sheets().size(), 1u);
    EXPECT_TRUE(session->Sheets().Current().IsTabletArea());
    Square(100, 100, 1000); // 1000 counts at 0.01 m: 10 m
    EXPECT_DOUBLE_EQ(LastArea(), 100);
    EXPECT_FALSE(session->Model().Get("TxtFit").Visible) << "the calibration box stays as it was";
    EXPECT_TRUE(dialogs.Log.empty());
}

// Follows two pages of one file from the first question to switching back and forth, with a
// different scale on each so that a mix-up shows in the areas.
TEST_F(SheetsTest, EachSheetAsksForItsOwnScaleAndKeepsItsFiguresAndCalibration) {
    Started();
    ASSERT_TRUE(session->OpenSheet(Page("/d/plan.pdf", 0)));
    ASSERT_EQ(session->Sheets().Sheets().size(), 1u) << "the untouched tablet sheet makes way";
    // No scale yet: the first press asks, and starts nothing.
    Click(100, 100);
    EXPECT_EQ(Text("TxtStatus"), "Waiting");
    // The typed scale is queued before Asked, since the choice and the input that follows it both
    // run within that one step of the clock.
    dialogs.InputAnswers.push_back(std::string("100"));
    Asked(1); // Type a scale
    ASSERT_FALSE(dialogs.Log.empty());
    EXPECT_EQ(dialogs.Log[0].Title, "Scale");
    EXPECT_EQ(dialogs.Log[0].Text,
              "plan.pdf page 1 has no scale yet. Each sheet is measured at its own scale: how shall this one be set?");
    EXPECT_EQ(Text("TxtScale"), "1:100");
    EXPECT_EQ(Text("TxtFit"), "1:100 set by you");
    Square(100, 100, 1000); // 100 mm at 1:100: 10 m
    EXPECT_DOUBLE_EQ(LastArea(), 100);

    // A second drawing takes nothing from the first: it asks, offering the first sheet's scale by name.
    ASSERT_TRUE(session->OpenSheet(Page("/d/plan.pdf", 1)));
    // Unlike the tablet sheet above, the first drawing is kept when another is opened, so there
    // are now two.
    ASSERT_EQ(session->Sheets().Sheets().size(), 2u);
    EXPECT_EQ(session->Points().Count(), 0) << "the plan shows the new sheet's figures only";
    EXPECT_EQ(Text("TxtFit"), "No scale yet");
    EXPECT_EQ(Text("TxtScale"), "1:?");
    Click(100, 100);
    // The second choice is the first sheet's scale, so nothing has to be typed and no input answer
    // is queued.
    Asked(2);
    EXPECT_NE(dialogs.Log.back().Details.find("Use 1:100 from plan.pdf page 1\n"), std::string::npos);
    EXPECT_EQ(Text("TxtFit"), "1:100 from plan.pdf page 1");
    session->Command("MnuScale1_5"); // 1:50 on this sheet
    // 1000 counts are 100 mm on paper, which at 1:50 is 5 m, so the square is 5 x 5 = 25.
    Square(100, 100, 1000);
    EXPECT_DOUBLE_EQ(LastArea(), 25);
    EXPECT_EQ(session->Figures().Figures().back().Sheet, session->Sheets().Current().Id);

    // Back to the first: its scale, its one figure; and forth again.
    ASSERT_TRUE(session->ShowSheet(0));
    EXPECT_EQ(Text("TxtScale"), "1:100");
    // One square leaves five points: its four corners and the press that closes it on the first.
    EXPECT_EQ(session->Points().Count(), 5);
    Square(2000, 100, 1000);
    EXPECT_DOUBLE_EQ(LastArea(), 100);
    ASSERT_TRUE(session->ShowSheet(1));
    EXPECT_EQ(Text("TxtScale"), "1:50");
    EXPECT_EQ(session->Points().Count(), 5);
    // Figures are listed in the order they were traced, not grouped by sheet: entries 0 and 2
    // belong to the first sheet and entry 1 to the second.
    EXPECT_EQ(session->Figures().Figures().size(), 3u);
    EXPECT_EQ(session->Figures().Figures()[0].Sheet, session->Figures().Figures()[2].Sheet);
}

TEST_F(SheetsTest, ACalibratedSheetsFitIsNotCarriedToTheNextDrawing) {
    Started();
    session->OpenSheet(Page("/d/map.tif", 0));
    // Two points 1000 counts apart are given as 500 m apart, so the fit must come to 500 / 1000 =
    // 0.5 m per count, the value checked after the return to this sheet.
    session->Cal().UseFit({{{0, 0}, {0, 0}, true}, {{1000, 0}, {500, 0}, true}});
    // Comes after UseFit so that the fit is already in place when the session is told where the
    // sheet's scale came from.
    session->ScaleChosen(ScaleOrigin::Fit);
    ASSERT_NE(session->Cal().ActiveFit(), nullptr);
    session->OpenSheet(Page("/d/other.tif", 0));
    EXPECT_EQ(session->Cal().ActiveFit(), nullptr) << "the map's fit never applies to another sheet silently";
    EXPECT_EQ(Text("TxtFit"), "No scale yet");
    session->ShowSheet(0);
    ASSERT_NE(session->Cal().ActiveFit(), nullptr);
    EXPECT_NEAR(session->Cal().MetresPerCount(), 0.5, 1e-12);
}

TEST_F(SheetsTest, ANewSheetTakesNoSlopeOfAnotherAndEachKeepsItsOwn) {
    Started();
    session->OpenSheet(Page("/d/plan.pdf", 0));
    session->Command("MnuScale1_6");
    session->Command("MnuSlope1_5");
    const std::string slope = Text("TxtSlope");
    // Without this check a slope command that did nothing would let the later comparisons pass, as
    // every sheet would read 0°.
    ASSERT_NE(slope, "0\u00b0");
    session->OpenSheet(Page("/d/plan.pdf", 1));
    EXPECT_EQ(Text("TxtSlope"), "0\u00b0");
    // A factor of exactly 1 leaves lengths unchanged, so the new sheet measures as flat; the
    // sloped one must be above 1.
    EXPECT_EQ(session->Cal().SlopeFactor(), 1);
    session->ShowSheet(0);
    EXPECT_EQ(Text("TxtSlope"), slope);
    EXPECT_GT(session->Cal().SlopeFactor(), 1);
    // Going between sheets writes nothing into the histories.
    const std::string costs = Text("TxtCostHist");
    session->ShowSheet(1);
    session->ShowSheet(0);
    EXPECT_EQ(Text("TxtCostHist"), costs);
}

// A reopened job without sheets is one sheet: its drawing, opened after it, is that sheet, with the
// job's scale and figures, not a new sheet that asks.
TEST_F(SheetsTest, AJobOfOneDrawingReopensAsThatOneSheet) {
    Started();
    session->OpenSheet(Page("/d/plan.pdf", 0));
    session->Command("MnuScale1_6");
    Square(100, 100, 1000);
    Job job = session->CaptureJob();
    // The drawing is filled in by hand with its file name and page 0, and the job goes to a new
    // session. RestoreJob has to come before OpenSheet, so that the opened drawing can be matched
    // with the restored sheet.
    job.Drawing = JobDrawing{"plan.pdf", 0, "", {}};
    Make();
    session->Command("Command1");
    session->RestoreJob(job);
    ASSERT_TRUE(session->OpenSheet(Page("/d/plan.pdf", 0)));
    ASSERT_EQ(session->Sheets().Sheets().size(), 1u);
    EXPECT_FALSE(session->Sheets().Current().IsTabletArea());
    EXPECT_EQ(Text("TxtScale"), "1:100");
    EXPECT_EQ(session->Points().Count(), 5);
    // The figure and the sheet must still agree on the id after the sheet has turned from tablet
    // area into drawing, or the figure would belong to no sheet.
    EXPECT_EQ(session->Figures().Figures()[0].Sheet, session->Sheets().Current().Id);
    Square(2000, 100, 1000);
    EXPECT_DOUBLE_EQ(LastArea(), 100) << "no question: the job's scale is the sheet's";
}

TEST_F(SheetsTest, ClosingASheetWithFiguresAsksAndTakesThemFromTheTotals) {
    Started();
    session->OpenSheet(Page("/d/plan.pdf", 0));
    session->Command("MnuScale1_6");
    Square(100, 100, 1000);
    session->Command("MnuAdd");
    session->OpenSheet(Page("/d/plan.pdf", 1));
    session->Command("MnuScale1_6");
    Square(100, 100, 500);
    session->Command("MnuAdd");
    // 1000 counts at 1:100 are 10 m and 500 counts are 5 m, so the total is 100 + 25 = 125.
    // Closing the second sheet must take exactly its 25 off again.
    EXPECT_DOUBLE_EQ(session->Measurements().Saved().Accumulated.Area, 125);
    // Only the first CloseSheet is given this answer: it returns false and leaves both sheets. The
    // second call asks again and goes through.
    dialogs.MessageAnswers.push_back(MessageResult::No);
    EXPECT_FALSE(session->CloseSheet());
    EXPECT_EQ(session->Sheets().Sheets().size(), 2u);
    EXPECT_TRUE(session->CloseSheet());
    EXPECT_EQ(dialogs.Log.back().Text, "plan.pdf page 2 holds 1 figure. Close the sheet and delete its figures?");
    ASSERT_EQ(session->Sheets().Sheets().size(), 1u);
    EXPECT_EQ(session->Figures().Figures().size(), 1u);
    EXPECT_DOUBLE_EQ(session->Measurements().Saved().Accumulated.Area, 100);
    EXPECT_EQ(session->Points().Count(), 5) << "the sheet left shows its own figure";
    session->Command("MnuUndo");
    EXPECT_EQ(session->Figures().Figures().size(), 1u) << "a closed sheet's figures do not come back";
}

// Saved and opened again through the file's JSON: both sheets with their scales, figures and points.
TEST_F(SheetsTest, AJobOfTwoSheetsIsSavedAsVersionTwoAndOpensAsItWas) {
    Started();
    session->OpenSheet(Page("/d/plan.pdf", 0));
    session->Command("MnuScale1_6"); // 1:100
    Square(100, 100, 1000);
    session->Command("MnuLabel");
    session->OpenSheet(Page("/d/plan.pdf", 1));
    session->Command("MnuScale1_5"); // 1:50
    // The sheets get different numbers of figures, one on the first and two here, so the point
    // counts after reopening, 5 and 10, tell them apart.
    Square(100, 100, 1000);
    Square(3000, 100, 500);
    const JsonValue saved = JobToJson(session->CaptureJob(), "2027-01-04 07:00:00");
    EXPECT_EQ(saved.Find("version")->AsNumber(), 2);

    const Job reread = JobFromJson(saved);
    ASSERT_EQ(reread.Sheets.size(), 2u);

    Make();
    session->Command("Command1");
    session->RestoreJob(reread);
    // The second page was shown when the job was captured, so it is the one opened here. It must
    // match a restored sheet and not become a third.
    ASSERT_TRUE(session->OpenSheet(Page("/d/plan.pdf", 1))); // the shell opens the shown sheet's drawing
    ASSERT_EQ(session->Sheets().Sheets().size(), 2u);
    EXPECT_EQ(session->Sheets().CurrentIndex(), 1);
    EXPECT_EQ(Text("TxtScale"), "1:50");
    EXPECT_EQ(session->Points().Count(), 10);
    ASSERT_EQ(session->Figures().Figures().size(), 3u);
    ASSERT_TRUE(session->ShowSheet(0));
    EXPECT_EQ(Text("TxtScale"), "1:100");
    EXPECT_EQ(session->Points().Count(), 5);
    // A scale picked from the menu counts as entered, and that origin has to survive saving along
    // with the number.
    EXPECT_EQ(session->Sheets().Current().Calibration.Scale.Origin, ScaleOrigin::Entered);
    Square(2000, 100, 1000);
    EXPECT_DOUBLE_EQ(LastArea(), 100);
    // And a job of one sheet stays a version 1 file, which a program of version 1 opens.
    Make();
    session->Command("Command1");
    Square(100, 100, 1000);
    EXPECT_EQ(JobToJson(session->CaptureJob(), "").Find("version")->AsNumber(), 1);
}

// Each case damages one thing in a copy of a good two-sheet job, and reading it must throw a
// JobFormatError whose text contains the given reason.
TEST_F(SheetsTest, SheetsThatCannotBeAJobAreRefusedNamingWhy) {
    Started();
    session->OpenSheet(Page("/d/plan.pdf", 0));
    session->Command("MnuScale1_6");
    Square(100, 100, 1000);
    session->OpenSheet(Page("/d/plan.pdf", 1));
    session->Command("MnuScale1_6");
    const JsonValue good = JobToJson(session->CaptureJob(), "");
    const struct {
        const char* Name;
        std::function<void(JsonValue&)> Spoil;
        const char* Reason;
    } cases[] = {
        {"two ids alike", [](JsonValue& d) {
             // The list is copied, changed and set back into the document. The pushed twin repeats
             // the first sheet's id, which must be unique because figures refer to sheets by it.
             JsonValue sheets = *d.Find("sheets");
             JsonValue twin = sheets.Items()[0];
             sheets.Push(twin);
             d.Set("sheets", sheets);
         }, "two sheets have the id"},
        {"current past the end", [](JsonValue& d) { d.Set("currentSheet", 5); }, "the field \"currentSheet\" is out of range"},
        {"no sheets", [](JsonValue& d) { d.Set("sheets", JsonValue::Array()); }, "the job's sheets are not a list of sheets"},
        {"figure on no sheet", [](JsonValue& d) {
             // Replaces the figure list with the one traced figure moved to sheet 99, an id that
             // neither sheet has. This is why a square is traced in the setup.
             JsonValue figures = *d.Find("figures");
             JsonValue f = figures.Items()[0];
             f.Set("sheet", 99);
             JsonValue list = JsonValue::Array();
             list.Push(f);
             d.Set("figures", list);
         }, "is on a sheet the job does not have"},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case keeps the damage of one from causing the error expected of
        // the next.
        JsonValue spoilt = good;
        c.Spoil(spoilt);
        try {
            (void)JobFromJson(spoilt);
            // Reached only if the reader accepted the damaged job. An exception of another type is
            // not caught here and fails the test as well.
            ADD_FAILURE() << c.Name << ": taken";
        } catch (const JobFormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.Reason), std::string::npos) << c.Name << ": " << e.what();
        }
    }
}

TEST_F(SheetsTest, NoSheetChangeWhileAFigureIsBeingTraced) {
    Started();
    // Two presses leave a figure open. The tablet sheet already has the scale from the settings,
    // so no question comes first.
    Click(100, 100);
    Click(500, 100);
    EXPECT_FALSE(session->OpenSheet(Page("/d/plan.pdf", 0)));
    EXPECT_EQ(dialogs.Log.back().Text, "Finish or cancel the figure being traced before opening another drawing.");
    EXPECT_EQ(session->Sheets().Sheets().size(), 1u);
    EXPECT_EQ(Text("TxtStatus"), "Measuring");
}

TEST_F(SheetsTest, ShowingTheSheetOfAFigureChosenInTheList) {
    Started();
    session->OpenSheet(Page("/d/plan.pdf", 0));
    session->Command("MnuScale1_5");
    Square(100, 100, 1000);
    const int letter = session->Figures().Figures().back().Letter;
    session->OpenSheet(Page("/d/plan.pdf", 1));
    session->Command("MnuScale1_5");
    // The figure is on the sheet not shown, so selecting it must switch sheets first and still end
    // with that figure selected.
    session->SelectFigure(letter);
    EXPECT_EQ(session->Sheets().CurrentIndex(), 0);
    EXPECT_EQ(session->SelectedFigure(), letter);
}

// Window > Next Sheet and Previous Sheet step through the sheets in their order, enabled only where there
// is one to go to; Close Sheet only where there is a sheet to close. Without a drawing all three stay off.
TEST_F(SheetsTest, NextAndPreviousSheetStepThroughTheSheetsAndStopAtEitherEnd) {
    Started();
    // Packs the three menu states into one string, a letter for on and a dash for off: "P-C" means
    // Previous and Close are on and Next is off, as on the last sheet.
    auto enabled = [&] {
        auto on = [&](const char* name) { return session->Model().Get(name).Enabled; };
        return std::string(on("MnuPreviousSheet") ? "P" : "-") + (on("MnuNextSheet") ? "N" : "-") +
               (on("MnuCloseDrawing") ? "C" : "-");
    };
    EXPECT_EQ(enabled(), "---");
    Square(100, 100, 1000); // on the tablet sheet, which therefore stays
    session->OpenSheet(Page("/d/plan.pdf", 0));
    session->OpenSheet(Page("/d/plan.pdf", 1));
    ASSERT_EQ(session->Sheets().Sheets().size(), 3u);
    EXPECT_EQ(enabled(), "P-C");
    int told = 0;
    // Registered only after the sheets are opened, so that the count starts at zero for the steps
    // below.
    session->ListenToSheets([&] { ++told; });
    // The first and fourth steps push against an end: the command still returns true, but the
    // index stays and the listener must not be called. The other three move, so three calls are
    // expected.
    const struct {
        const char* Command;
        int Index;
        const char* Enabled;
    } steps[] = {{"MnuNextSheet", 2, "P-C"},     {"MnuPreviousSheet", 1, "PNC"}, {"MnuPreviousSheet", 0, "-NC"},
                 {"MnuPreviousSheet", 0, "-NC"}, {"MnuNextSheet", 1, "PNC"}};
    int moves = 0;
    for (const auto& step : steps) {
        const int before = session->Sheets().CurrentIndex();
        EXPECT_TRUE(session->Command(step.Command));
        EXPECT_EQ(session->Sheets().CurrentIndex(), step.Index) << step.Command;
        EXPECT_EQ(enabled(), step.Enabled) << step.Command << " to " << step.Index;
        moves += before != step.Index;
    }
    EXPECT_EQ(told, moves) << "the Sheets window is told of every sheet shown";
    session->Command("MnuScale1_6");
    EXPECT_EQ(told, moves + 1) << "and of a scale set";
    EXPECT_EQ(session->Sheets().Sheets()[1].Calibration.Scale.Denominator, 100);

    // The tablet sheet among drawings can be closed too; the last drawing closed, the job is the bare
    // tablet area again, with nothing to close.
    session->ShowSheet(0);
    // The tablet sheet holds the square traced at the start, so closing it asks. The two drawings
    // closed after it have no figures and need no queued answer.
    dialogs.MessageAnswers.push_back(MessageResult::Yes);
    EXPECT_TRUE(session->CloseSheet());
    EXPECT_EQ(session->Sheets().Sheets().size(), 2u);
    session->CloseSheet();
    session->CloseSheet();
    ASSERT_EQ(session->Sheets().Sheets().size(), 1u);
    EXPECT_TRUE(session->Sheets().Current().IsTabletArea());
    EXPECT_EQ(enabled(), "---");
}

// While the job has only the tablet area its figures name no sheet; the first drawing brings the column.
TEST_F(SheetsTest, TheFiguresNameTheirSheetOnceTheJobHasADrawing) {
    Started();
    Square(100, 100, 1000);
    EXPECT_TRUE(session->FigureSheetNames().empty());
    session->OpenSheet(Page("/d/plan.pdf", 1));
    const FigureSheets names = session->FigureSheetNames();
    // The names are looked up by sheet id, and the tablet sheet is still among them because its
    // figure kept it when the drawing was opened.
    EXPECT_EQ(names.at(session->Figures().Figures()[0].Sheet), "Tablet area");
    EXPECT_EQ(names.at(session->Sheets().Current().Id), "plan.pdf page 2");
}

} // namespace
} // namespace kestrava::testing
