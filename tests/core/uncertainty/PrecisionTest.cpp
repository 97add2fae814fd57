#include "../SessionFixture.h"
#include "platform/Numbers.h"

#include <cmath>
#include <numbers>

namespace kestrava::testing {
namespace {

constexpr double Degree = std::numbers::pi / 180;

// A sheet at 1:100 on a tablet of 10 lines per mm (0.01 m a count) that has stretched 0.3 % more
// along X than along Y, lies turned by 2 degrees and is skewed by 0.05 degrees; its grid is in map
// coordinates of hundreds of kilometres.
PlaneTransform Sheet() {
    const double r = 2 * Degree, k = 0.05 * Degree, sx = 0.01 * 1.003, sy = 0.01;
    return {sx * std::cos(r), -sy * std::sin(r + k), sx * std::sin(r), sy * std::cos(r + k), 512000, 6301000};
}

std::vector<ControlPair> SheetCorners() {
    std::vector<ControlPair> pairs;
    for (FitPoint p : {FitPoint{200, 200}, FitPoint{4200, 200}, FitPoint{4200, 3200}, FitPoint{200, 3200}})
        pairs.push_back({p, Sheet().Apply(p)});
    return pairs;
}

class PrecisionTest : public SessionTest {
protected:
    // A 10 m square on the ground, traced where the sheet shows it.
    void GroundSquare() {
        const PlaneTransform t = Sheet();
        std::vector<std::pair<double, double>> corners;
        for (FitPoint g : {FitPoint{512010, 6301010}, FitPoint{512020, 6301010}, FitPoint{512020, 6301020},
                           FitPoint{512010, 6301020}}) {
            const FitPoint c = t.ApplyInverse(g);
            corners.push_back({c.X, c.Y});
        }
        Outline(corners);
    }
};

TEST_F(PrecisionTest, EveryFigureCarriesItsUncertainty) {
    Started();
    Square(1000, 1000, 1000); // 100 mm on paper, 10 m at 1:100
    EXPECT_EQ(Text("TxtArea"), "100.0");
    EXPECT_EQ(Text("TxtPlusMinus"), "\u00b10.20 Sq.M (0.20 %) 1 s.d.");
    EXPECT_NEAR(*session->LastUncertainty().Area / 100, 0.00204, 0.00001);
    // The figure record keeps it for the list, the job file and the exports.
    ASSERT_EQ(session->Figures().Count(), 1);
    EXPECT_EQ(session->Figures().Figures().back().Uncertainty.Area, session->LastUncertainty().Area);
    Square(1000, 1000, 200); // 20 mm
    EXPECT_EQ(Text("TxtPlusMinus"), "\u00b10.041 Sq.M (1.0 %) 1 s.d.");
    // A line: its two ends, each good to 0.25 mm / sqrt(3) along it, 0.025 m at 1:100; the errors
    // across it lengthen it by 0.03 micrometres more.
    session->Command("MnuLengthMode");
    Click(1000, 1000);
    Click(2000, 1000);
    Click(2000, 1000, 2);
    EXPECT_EQ(Text("TxtLength"), "10.0");
    EXPECT_NEAR(session->LastUncertainty().Length, 0.025 / std::sqrt(3.0) * std::sqrt(2.0), 1e-7);
    EXPECT_FALSE(session->LastUncertainty().Area);
    EXPECT_EQ(Text("TxtPlusMinus"), "\u00b10.020 M (0.20 %) 1 s.d.");
    // The history and the clipboard know nothing of it.
    EXPECT_EQ(Text("TxtAHist"), "Sq.M\r\nA:100.0 \r\nB:4.0 \r\nC: n/a\r\n");
    EXPECT_EQ(clipboard.Text, "4.00"); // the last area, as AutoCopy Areas had it
}

// The plus-minus box follows a change of unit as the value boxes beside it do, and comes back the same.
TEST_F(PrecisionTest, AUnitChangeShowsThePlusMinusInTheNewUnit) {
    Started();
    Square(1000, 1000, 1000);
    const std::string metres = Text("TxtPlusMinus"), tip = Text("TipPlusMinus");
    session->Command("MnuUnits1_1");
    EXPECT_EQ(Text("TxtArea"), "1076.4");
    const std::string feet = Text("TxtPlusMinus");
    EXPECT_NE(feet.find(" Sq.Ft (0.20 %)"), std::string::npos) << feet;
    const double squareFeetPerSquareMetre = 1 / (0.3048 * 0.3048);
    EXPECT_NEAR(numbers::Read(feet.substr(2)), numbers::Read(metres.substr(2)) * squareFeetPerSquareMetre, 0.1);
    EXPECT_NE(Text("TipPlusMinus"), tip);
    session->Command("MnuUnits1_0");
    EXPECT_EQ(Text("TxtPlusMinus"), metres);
    EXPECT_EQ(Text("TipPlusMinus"), tip);
}

TEST_F(PrecisionTest, TheTabletAccuracySetsTheUncertainty) {
    Started();
    session->Settings().TabletAccuracy = 0.5;
    Square(1000, 1000, 1000);
    EXPECT_EQ(Text("TxtPlusMinus"), "\u00b10.41 Sq.M (0.41 %) 1 s.d.");
}

TEST_F(PrecisionTest, MeasuresThroughAControlPointFit) {
    Started();
    ASSERT_TRUE(session->Cal().UseFit(SheetCorners()));
    EXPECT_EQ(Text("TxtScale"), "1:100.1\u2248");
    EXPECT_TRUE(session->Model().Visible("TxtFit"));
    EXPECT_EQ(Text("TxtFit"), "Affine fit, 4 points");
    GroundSquare();
    EXPECT_EQ(Text("TxtArea"), "100.0");
    EXPECT_NEAR(session->Measurements().CurrentArea(), 100, 1e-6);
    EXPECT_NEAR(session->Measurements().CurrentLength(), 40, 1e-6);
    // Slope and depth still apply on top.
    session->DepthTyped("2");
    session->Command("MnuSlope1_14");
    GroundSquare();
    EXPECT_EQ(Text("TxtArea"), "141.4");
    EXPECT_EQ(Text("TxtVolume"), "282.8");

    // Another item of the Scale menu leaves the fit.
    session->Command("MnuSlope1_2");
    session->Command("MnuScale1_6");
    EXPECT_EQ(Text("TxtScale"), "1:100");
    EXPECT_FALSE(session->Model().Visible("TxtFit"));
    EXPECT_EQ(session->Cal().ActiveFit(), nullptr);
    Square(1000, 1000, 1000);
    EXPECT_EQ(Text("TxtArea"), "100.0");
    EXPECT_EQ(session->Measurements().CurrentArea(), 100);
}

TEST_F(PrecisionTest, AFitWithScatterAddsItsShareToTheUncertainty) {
    Started();
    Square(1000, 1000, 1000);
    const double typed = *session->LastUncertainty().Area;
    std::vector<ControlPair> pairs = SheetCorners();
    pairs.push_back({{2200, 1700}, Sheet().Apply({2200, 1700})});
    pairs.back().Target.X += 0.05; // 5 cm off on the ground, 0.5 mm on the paper
    ASSERT_TRUE(session->Cal().UseFit(pairs));
    ASSERT_TRUE(session->Cal().ActiveFit()->HasCheck());
    GroundSquare();
    EXPECT_GT(*session->LastUncertainty().Area, typed * 1.05);
}

TEST_F(PrecisionTest, TheFitAndTheAccuracySurviveARestartInSectionsOfTheirOwn) {
    Started();
    ASSERT_TRUE(session->Cal().UseFit(SheetCorners()));
    session->Settings().TabletAccuracy = 0.1;
    session->Exit();
    EXPECT_EQ(profile.Read("Control Points", "Count"), "4");
    EXPECT_EQ(profile.Read("Accuracy", "Tablet Accuracy"), "0.1");
    EXPECT_EQ(profile.Read("Main", "Scale").value_or(""), numbers::General(session->Settings().Scale));

    Started();
    ASSERT_NE(session->Cal().ActiveFit(), nullptr);
    EXPECT_EQ(session->Settings().TabletAccuracy, 0.1);
    EXPECT_EQ(Text("TxtScale"), "1:100.1\u2248");
    GroundSquare();
    EXPECT_NEAR(session->Measurements().CurrentArea(), 100, 1e-6);

    // Leaving the fit is kept too.
    session->Command("MnuScale1_7");
    session->Exit();
    EXPECT_EQ(profile.Read("Control Points", "Count"), "0");
    Started();
    EXPECT_EQ(session->Cal().ActiveFit(), nullptr);
    EXPECT_EQ(Text("TxtScale"), "1:200");
}

TEST_F(PrecisionTest, UnusedTheyAddNothingToTheSettingsFile) {
    Started();
    Square(1000, 1000, 1000);
    session->Exit();
    EXPECT_EQ(profile.Writes.size(), 35u);
    EXPECT_FALSE(profile.Read("Control Points", "Count"));
    EXPECT_FALSE(profile.Read("Accuracy", "Tablet Accuracy"));
}

TEST_F(PrecisionTest, DamagedSectionsAreNotTrusted) {
    const struct {
        const char* Count;
        const char* Point2;
        const char* Accuracy;
    } cases[] = {{"2", "10,20,30", "-1"}, {"2", "a,b,c,d,1", "abc"}, {"3", "100,0,1,0,1", "0"}, {"1e9", "", "1000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Point2);
        profile.Write("Control Points", "Count", c.Count);
        profile.Write("Control Points", "Point1", "0,0,0,0,1");
        profile.Write("Control Points", "Point2", c.Point2);
        profile.Write("Accuracy", "Tablet Accuracy", c.Accuracy);
        Started();
        EXPECT_EQ(session->Cal().ActiveFit(), nullptr);
        EXPECT_EQ(session->Settings().TabletAccuracy, 0.25);
        EXPECT_EQ(Text("TxtScale"), "1:100");
    }
}

} // namespace
} // namespace kestrava::testing

namespace kestrava::testing {
namespace {

TEST_F(PrecisionTest, RepeatedTracingsReportTheirMeanAndTheSpreadOfTheMean) {
    Started();
    // Three tracings of a 10 m square, each a little off: 100, 101 and 99 square metres.
    Square(1000, 1000, 1000);
    const double single = *session->LastUncertainty().Area;
    session->Command("MnuRepeatFigure");
    EXPECT_EQ(Text("TxtPlusMinus"), "Trace A again");
    Outline({{1000, 1000}, {2010, 1000}, {2010, 2000}, {1000, 2000}});
    session->Command("MnuRepeatFigure");
    Outline({{1000, 1000}, {1990, 1000}, {1990, 2000}, {1000, 2000}});
    EXPECT_EQ(Text("TxtArea"), "100.0");
    EXPECT_NEAR(session->Measurements().CurrentArea(), 100, 1e-9);
    const FigureUncertainty& u = session->LastUncertainty();
    EXPECT_EQ(u.Tracings, 3);
    EXPECT_NEAR(*u.Area, 1 / std::sqrt(3.0), 1e-9); // s = 1, k = 3
    EXPECT_NE(*u.Area, single);
    EXPECT_EQ(Text("TxtPlusMinus"), "\u00b10.58 Sq.M (0.58 %) 1 s.d., 3 tracings");
    EXPECT_EQ(Text("TipPlusMinus").rfind("Mean of 3 tracings, one standard deviation of the mean:", 0), 0u);
    // One figure: one letter, one history line, the next figure is B.
    EXPECT_EQ(Text("TxtAHist"), "Sq.M\r\nA:100.0 \r\n");
    ASSERT_EQ(session->Figures().Count(), 1);
    EXPECT_NEAR(*session->Figures().Figures()[0].Area, 100, 1e-9);
    EXPECT_EQ(session->Figures().Figures()[0].Uncertainty.Tracings, 3);
    // Added once, as the mean.
    session->Command("MnuAdd");
    session->Command("MnuAdd");
    EXPECT_NEAR(session->Measurements().Accumulated().Area, 100, 1e-9);
    Square(3000, 3000, 100);
    EXPECT_EQ(Text("TxtAHist"), "Sq.M\r\nA:100.0 \r\nB:1.0 \r\n");
    EXPECT_EQ(session->Figures().Figures()[1].Uncertainty.Tracings, 1);
}

TEST_F(PrecisionTest, RepeatIsRefusedWhereItWouldCountWrongly) {
    Started();
    session->Command("MnuRepeatFigure");
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0], "There is no finished figure to trace again.");
    Square(1000, 1000, 1000);
    session->Command("MnuAdd");
    session->Command("MnuRepeatFigure");
    EXPECT_EQ(dialogs.Messages()[1], "Figure A has been added to or subtracted from the accumulators already; repeat "
                                     "a figure before you add it, so that its mean is counted once.");
    // A line traced as a repeat of an outline is not counted as one.
    Square(1000, 1000, 1000);
    session->Command("MnuRepeatFigure");
    session->Command("MnuLengthMode");
    Click(1000, 1000);
    Click(2000, 1000);
    Click(2000, 1000, 2);
    EXPECT_EQ(dialogs.Messages()[2], "That was not an outline like figure B, so it is not counted as another tracing "
                                     "of it.");
    EXPECT_EQ(session->Figures().Count(), 2);
    EXPECT_EQ(session->LastUncertainty().Tracings, 1);
    EXPECT_NEAR(session->Measurements().LastMeasurement().Area, 100, 1e-9);
    // A change of unit ends the series: tracings in two units make no mean.
    session->Command("MnuLengthMode");
    Square(1000, 1000, 1000);
    session->Command("MnuRepeatFigure");
    session->Command("MnuUnits1_1");
    Square(1000, 1000, 1000);
    EXPECT_EQ(session->Figures().Count(), 4);
    EXPECT_EQ(session->LastUncertainty().Tracings, 1);
}

} // namespace
} // namespace kestrava::testing

namespace kestrava::testing {
namespace {

TEST_F(PrecisionTest, ADistanceFitMeasuresAndSurvivesARestart) {
    Started();
    // Tapes along, across and diagonally over paper stretched 1 % along X: 1000 counts are 10.1 m.
    const std::vector<DistancePair> tapes = {{{1000, 1000}, {2000, 1000}, 10.1},
                                             {{1000, 1000}, {1000, 2000}, 10},
                                             {{1000, 1000}, {2000, 2000}, std::hypot(10.1, 10)},
                                             {{2000, 1000}, {1000, 2000}, std::hypot(10.1, 10)}};
    ASSERT_TRUE(session->Cal().UseDistanceFit(tapes));
    Square(1000, 1000, 1000);
    EXPECT_NEAR(session->Measurements().CurrentArea(), 101, 1e-6);
    session->Exit();
    EXPECT_EQ(profile.Read("Control Points", "Distances"), "4");
    EXPECT_EQ(profile.Read("Control Points", "Count"), "0");
    Started();
    ASSERT_NE(session->Cal().ActiveFit(), nullptr);
    EXPECT_EQ(Text("TxtFit"), "Distance fit, 4 pairs");
    Square(1000, 1000, 1000);
    EXPECT_NEAR(session->Measurements().CurrentArea(), 101, 1e-6);
}

} // namespace
} // namespace kestrava::testing

#include "core/figures/FigureCsv.h"

namespace kestrava::testing {
namespace {

TEST_F(PrecisionTest, TheListTheCsvAndTheReportCarryThePlusMinus) {
    Started();
    Square(1000, 1000, 1000);
    session->Command("MnuRepeatFigure");
    Outline({{1000, 1000}, {2010, 1000}, {2010, 2000}, {1000, 2000}});
    session->Command("MnuLengthMode");
    Click(1000, 1000);
    Click(2000, 1000);
    Click(2000, 1000, 2);
    const TableUnits units;
    const std::string csv = FiguresText(session->Figures().Figures(), units, Rfc4180Csv);
    const std::string header = csv.substr(0, csv.find("\r\n"));
    EXPECT_NE(header.find("\"\u00b1 Length [M]\",\"\u00b1 Area [Sq.M]\""), std::string::npos) << header;
    // A: the mean of 100 and 101 with s / sqrt(2) = 0.5, its perimeters 40 and 40.2 give 0.1; B: a
    // line, no area.
    EXPECT_NE(csv.find(",0.1,0.5\r\n"), std::string::npos) << csv;
    const std::string lineRow = csv.substr(csv.rfind("\"B\""));
    EXPECT_EQ(lineRow.substr(lineRow.size() - 3), ",\r\n") << lineRow;
    EXPECT_EQ(FigureUncertaintyLine(session->Figures().Figures()[0], units, 1),
              "A: area 100.50 \u00b10.50 Sq.M (0.50 %) 1 s.d., length 40.10 \u00b10.10 M (0.25 %) 1 s.d., mean of 2 "
              "tracings");
    EXPECT_EQ(FigureUncertaintyLine(session->Figures().Figures()[1], units, 1),
              "B: length 10.000 \u00b10.020 M (0.20 %) 1 s.d.");
    // Measured through a fit, the scale column says so.
    ASSERT_TRUE(session->Cal().UseFit(SheetCorners()));
    GroundSquare();
    const auto row = FigureRow(session->Figures().Figures().back(), units);
    EXPECT_EQ(row[6].Text, "1:100.1\u2248");
    EXPECT_EQ(FigureRow(session->Figures().Figures()[0], units)[6].Text, "1:100");
}

} // namespace
} // namespace kestrava::testing

#include "core/job/JobFile.h"

namespace kestrava::testing {
namespace {

TEST_F(PrecisionTest, AJobKeepsItsFitWithEveryFigureAndPutsItBack) {
    Started();
    ASSERT_TRUE(session->Cal().UseFit(SheetCorners()));
    GroundSquare();
    const Job job = session->CaptureJob();
    ASSERT_EQ(job.Figures.size(), 1u);
    EXPECT_EQ(job.Figures[0].Calibration.FitPoints.size(), 4u);
    const JsonValue document = JobToJson(job, "now");
    const Job read = JobFromJson(document);
    ASSERT_EQ(read.Calibration.FitPoints.size(), 4u);
    EXPECT_EQ(read.Figures[0].Calibration.FitPoints[2].Target.X, job.Calibration.FitPoints[2].Target.X);
    EXPECT_EQ(read.Figures[0].Uncertainty.Area, job.Figures[0].Uncertainty.Area);

    // A fresh session at a typed scale takes the job's fit back, and measures through it.
    Started();
    EXPECT_EQ(session->Cal().ActiveFit(), nullptr);
    session->RestoreJob(read);
    ASSERT_NE(session->Cal().ActiveFit(), nullptr);
    EXPECT_EQ(Text("TxtFit"), "Affine fit, 4 points");
    GroundSquare();
    EXPECT_NEAR(session->Measurements().CurrentArea(), 100, 1e-6);
    EXPECT_EQ(JobToJson(session->CaptureJob(), "now").Find("calibration")->Find("fitPoints")->Items().size(), 20u);

    // A job saved at a typed scale brings that scale back, not the fit in force now.
    Started();
    const Job plain = session->CaptureJob();
    session->Cal().UseFit(SheetCorners());
    session->RestoreJob(JobFromJson(JobToJson(plain, "now")));
    EXPECT_EQ(session->Cal().ActiveFit(), nullptr);
}

} // namespace
} // namespace kestrava::testing

namespace kestrava::testing {
namespace {

TEST(PlusMinusTextTest, TwoSignificantDigitsTheValueToMatchAndNoPowersOfTen) {
    const struct {
        double Uncertainty, Value;
        int Coverage;
        const char* Shown;
        const char* WithValue;
    } cases[] = {
        {0.204, 100, 1, "\u00b10.20 Sq.M (0.20 %) 1 s.d.", "100.00 \u00b10.20 Sq.M (0.20 %) 1 s.d."},
        {0.204, 100, 2, "\u00b10.41 Sq.M (0.41 %) 95 %, k=2", "100.00 \u00b10.41 Sq.M (0.41 %) 95 %, k=2"},
        {3.6e-13, 2.5, 1, "\u00b10.00000000000036 Sq.M (0.000000000014 %) 1 s.d.",
         "2.50000000000000 \u00b10.00000000000036 Sq.M (0.000000000014 %) 1 s.d."},
        {1234, 98765.4, 1, "\u00b11200 Sq.M (1.2 %) 1 s.d.", "98800 \u00b11200 Sq.M (1.2 %) 1 s.d."},
        {0.0996, 12.34, 1, "\u00b10.10 Sq.M (0.81 %) 1 s.d.", "12.34 \u00b10.10 Sq.M (0.81 %) 1 s.d."},
        {0.5, 0, 1, "\u00b10.50 Sq.M 1 s.d.", "0.00 \u00b10.50 Sq.M 1 s.d."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Shown);
        EXPECT_EQ(PlusMinusText(c.Uncertainty, c.Value, "Sq.M", c.Coverage), c.Shown);
        EXPECT_EQ(ValuePlusMinusText(c.Uncertainty, c.Value, "Sq.M", c.Coverage), c.WithValue);
    }
}

TEST_F(PrecisionTest, TwoTracingsAlikeKeepWhatTheResolutionAndTheFitAllow) {
    Started();
    Square(1000, 1000, 1000);
    session->Command("MnuRepeatFigure");
    Square(1000, 1000, 1000);
    const FigureUncertainty& u = session->LastUncertainty();
    EXPECT_EQ(u.Tracings, 2);
    // The spread is 0, but each corner is read to the nearest count, good to 1 / sqrt(12) count at best:
    // the first-order sum (1/4) 4 |diagonal|^2 u^2 in counts, at 0.01 m a count.
    const double least = std::sqrt(4 * 2 * 1000.0 * 1000.0 / 4 / 12) * 1e-4;
    EXPECT_NEAR(*u.Area, least, least * 0.01);
    EXPECT_EQ(Text("TxtPlusMinus"), "\u00b10.041 Sq.M (0.041 %) 1 s.d., 2 tracings");
    // Through a fit its share stays whole however alike the tracings.
    ASSERT_TRUE(session->Cal().UseFit({{{0, 0}, {0, 0}}, {{3000, 0}, {30, 0}}}));
    Square(1000, 1000, 1000);
    const double single = *session->LastUncertainty().Area;
    session->Command("MnuRepeatFigure");
    Square(1000, 1000, 1000);
    EXPECT_GT(*session->LastUncertainty().Area, single * 0.5);
    EXPECT_GT(*session->LastUncertainty().Area, 2 * least);
}

TEST_F(PrecisionTest, TheCoverageIsChosenInTheSettingsMenuAndKept) {
    Started();
    Square(1000, 1000, 1000);
    EXPECT_FALSE(session->Model().Checked("MnuPlusMinus95"));
    session->Command("MnuPlusMinus95");
    EXPECT_TRUE(session->Model().Checked("MnuPlusMinus95"));
    EXPECT_EQ(Text("TxtPlusMinus"), "\u00b10.41 Sq.M (0.41 %) 95 %, k=2");
    EXPECT_EQ(Text("TipPlusMinus").rfind("95 % (k = 2), from ", 0), 0u) << Text("TipPlusMinus");
    EXPECT_NE(Text("TipPlusMinus").find("\nArea 100.00 \u00b10.41 Sq.M (0.41 %) 95 %, k=2"), std::string::npos)
        << Text("TipPlusMinus");
    session->Exit();
    EXPECT_EQ(profile.Read("Accuracy", "Coverage Factor"), "2");
    Started();
    EXPECT_TRUE(session->Model().Checked("MnuPlusMinus95"));
    session->Command("MnuPlusMinus95");
    Square(1000, 1000, 1000);
    EXPECT_EQ(Text("TxtPlusMinus"), "\u00b10.20 Sq.M (0.20 %) 1 s.d.");
    session->Exit();
    EXPECT_EQ(profile.Read("Accuracy", "Coverage Factor"), "1");
}

} // namespace
} // namespace kestrava::testing
